#include "workbench/data/trace_colours.h"

namespace kx::wb {

std::span<const QColor> TraceColours() {
  static const QColor colours[] = {
      QColor(0, 90, 200),   QColor(200, 40, 40),   QColor(0, 140, 60),    QColor(160, 80, 0),
      QColor(120, 0, 160),  QColor(0, 150, 160),   QColor(140, 110, 60),  QColor(210, 0, 130),
      QColor(240, 150, 0),  QColor(110, 170, 0),   QColor(0, 40, 110),    QColor(130, 0, 30),
      QColor(80, 180, 240), QColor(240, 120, 190), QColor(90, 50, 20),    QColor(170, 160, 0),
      QColor(90, 60, 220),  QColor(0, 200, 140),   QColor(200, 120, 100), QColor(30, 90, 30)};
  return colours;
}

}  // namespace kx::wb
