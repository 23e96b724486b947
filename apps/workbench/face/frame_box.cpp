#include "workbench/face/frame_box.h"

#include <QPainter>

namespace kx::wb {

namespace {

constexpr int kTitleIndent = 6;  // the title's gap begins this far in
constexpr int kTitlePad = 2;     // on either side of the title, in its gap

}  // namespace

int FrameBox::lineY() const { return fontMetrics().height() / 2; }

void FrameBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect frame = rect().adjusted(0, lineY(), -2, -2);
  p.setPen(palette().mid().color());
  p.drawRect(frame);
  p.setPen(palette().light().color());
  p.drawRect(frame.translated(1, 1));
  if (title().isEmpty()) return;
  const QFontMetrics fm = fontMetrics();
  const QRect gap(kTitleIndent, 0, fm.horizontalAdvance(title()) + 2 * kTitlePad, fm.height());
  p.fillRect(gap, palette().window());
  p.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawText(gap, Qt::AlignCenter | Qt::TextSingleLine, title());
}

}  // namespace kx::wb
