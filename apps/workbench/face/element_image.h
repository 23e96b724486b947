#pragma once

#include <QPixmap>

namespace kx::wb {

// The control's picture (the about box's image and the windows' icon): a small trace
// over a grid, drawn rather than shipped.
QPixmap ElementImage(int size);

}  // namespace kx::wb
