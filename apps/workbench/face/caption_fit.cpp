#include "workbench/face/caption_fit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace kx::wb {

namespace {

constexpr int kNarrowest = 67;   // per cent of the face's own stretch
constexpr int kTitleMargin = 8;  // a frame's title begins and ends inside its line

int Decoration(const QWidget& w) {
  const QStyle* s = w.style();
  if (qobject_cast<const QCheckBox*>(&w))
    return s->pixelMetric(QStyle::PM_IndicatorWidth) +
           s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
  if (qobject_cast<const QRadioButton*>(&w))
    return s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
           s->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
  if (qobject_cast<const QPushButton*>(&w)) return 2 * s->pixelMetric(QStyle::PM_ButtonMargin);
  if (qobject_cast<const QGroupBox*>(&w)) return kTitleMargin;
  return 0;
}

}  // namespace

bool TextFits(const QWidget& w, const QString& text, const QFont& font) {
  const QFontMetrics fm(font);
  if (!qobject_cast<const QLabel*>(&w))
    return fm.horizontalAdvance(text) + Decoration(w) <= w.width();
  // Word wrap breaks only between words, so a single word that is too wide would overrun the label
  // even where the height is enough.
  for (const QString& word : text.split(' ', Qt::SkipEmptyParts))
    if (fm.horizontalAdvance(word) > w.width()) return false;
  // The rectangle is practically unlimited in height, so the result is the height the wrapped text
  // really needs.
  return fm.boundingRect(QRect(0, 0, w.width(), 100000), Qt::TextWordWrap, text).height() <=
         w.height();
}

void FitText(QWidget& w, const QString& text, QFont font) {
  const int stretch = font.stretch() > 0 ? font.stretch() : 100;
  // From a stretch of 100 this goes down to 67 at the lowest. Text that is still too wide there
  // keeps that narrowest font.
  for (int s = stretch; s >= stretch * kNarrowest / 100 && !TextFits(w, text, font); --s)
    font.setStretch(s);
  if (w.font() != font) w.setFont(font);
}

}  // namespace kx::wb
