#include "workbench/face/form_font.h"

#include <QString>
#include <QStringList>

namespace kx::wb {

// The classic name itself is not asked for: fontconfig answers any name with its default
// face, which is wider. The condensed face comes closest to the narrow classic one, so
// the captions fit the boxes the layout gives them.
QFont FormFont(const tk::Font& font) {
  QFont f;
  f.setFamilies(QStringList() << "DejaVu Sans Condensed"
                              << "DejaVu Sans"
                              << "Sans Serif");
  f.setStyleHint(QFont::SansSerif);
  f.setStretch(QFont::SemiCondensed);
  f.setPointSizeF(font.points);
  f.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
  return f;
}

}  // namespace kx::wb
