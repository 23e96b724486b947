#pragma once

#include <QRect>
#include <QWidget>
#include <cmath>

#include "toolkit/element.h"

namespace kx::wb {

// Forms are laid out in twips, 1/1440 inch: 15 twips are one pixel at 96 dots per inch,
// and a screen with a larger logical resolution shows the same inches in more pixels.
inline int TwipsToPixels(int32_t twips, double logicalDpi) {
  return static_cast<int>(std::lround(twips * logicalDpi / 1440.0));
}

inline QRect PixelRect(const tk::Rect& r, double logicalDpi) {
  return QRect(TwipsToPixels(r.left, logicalDpi), TwipsToPixels(r.top, logicalDpi),
               TwipsToPixels(r.width, logicalDpi), TwipsToPixels(r.height, logicalDpi));
}

}  // namespace kx::wb
