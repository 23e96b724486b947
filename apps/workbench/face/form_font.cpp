#include "face/form_font.h"

#include <QString>
#include <QStringList>

namespace kx::wb {

QFont FormFont(const tk::Font& font) {
  QFont f(QString::fromStdString(font.name));
  // The substitutes a fontconfig desktop has for a sans-serif dialog face, best first.
  f.setFamilies(QStringList() << QString::fromStdString(font.name) << "DejaVu Sans"
                              << "Sans Serif");
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(font.points);
  f.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
  return f;
}

}  // namespace kx::wb
