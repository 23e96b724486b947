#include "workbench/face/element_image.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace kx::wb {

QPixmap ElementImage(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(QColor(0, 0, 96));
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 64, 160), 1));
  for (int i = 1; i < 4; ++i) {
    const int at = i * size / 4;
    p.drawLine(at, 0, at, size);
    p.drawLine(0, at, size, at);
  }
  QPainterPath trace;
  for (int x = 0; x <= size; ++x) {
    // Pixel rows count downwards, so the sine is subtracted to make the first half rise: at size
    // 32, x = 8 gives 16 - 10.67 = 5.33.
    const double y = size / 2.0 - size / 3.0 * std::sin(x * 2 * std::numbers::pi / size);
    if (x == 0) {
      trace.moveTo(x, y);
    } else {
      trace.lineTo(x, y);
    }
  }
  p.setPen(QPen(QColor(255, 220, 0), std::max(1, size / 16)));
  p.drawPath(trace);
  return pixmap;
}

}  // namespace kx::wb
