#pragma once

#include <QColor>
#include <span>

namespace kx::wb {

// The colours traces are drawn in, in the order keys first meet them: twenty hues and
// lightnesses far enough apart on a light background that sixteen channels, or more,
// are told apart at a glance, and none a grey, which the text's smoothing uses. A key
// keeps its colour; past the twentieth the list starts again.
std::span<const QColor> TraceColours();

}  // namespace kx::wb
