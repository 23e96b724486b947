#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace kx::wb {

// A window's frame (title bar and borders included) moved and, where it must be, shrunk
// so that it lies within `room`, the screen's area free of panels.
QRect FrameWithin(const QRect& frame, const QRect& room);

// What a window manager's frame adds round a window: what the window's frame shows once
// it is known, else what the style says a title bar and borders take.
QMargins FrameMargins(const QWidget& window);

// Places a top-level window within its screen's free area, frame included.
void FitOnScreen(QWidget& window);

}  // namespace kx::wb
