#include "workbench/document/screen_fit.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace kx::wb {

QRect FrameWithin(const QRect& frame, const QRect& room) {
  const QSize size = frame.size().boundedTo(room.size());
  const int x = std::clamp(frame.x(), room.left(), room.left() + room.width() - size.width());
  const int y = std::clamp(frame.y(), room.top(), room.top() + room.height() - size.height());
  return QRect(QPoint(x, y), size);
}

QMargins FrameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry(), inner = window.geometry();
  if (frame != inner) {
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                    frame.right() - inner.right(), frame.bottom() - inner.bottom());
  }
  if (!window.isVisible() || window.testAttribute(Qt::WA_DontShowOnScreen)) {
    const QStyle* style = window.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QMargins(border, title + border, border, border);
  }
  return {};  // shown without a frame
}

// A window's pos() is its frame's top left; its size is the inside's.
void FitOnScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen) return;
  const QMargins m = FrameMargins(window);
  const QRect frame(window.pos(), window.size().grownBy(m));
  const QRect fitted = FrameWithin(frame, screen->availableGeometry());
  if (fitted.size() != frame.size()) window.resize(fitted.size().shrunkBy(m));
  if (fitted.topLeft() != frame.topLeft()) window.move(fitted.topLeft());
}

}  // namespace kx::wb
