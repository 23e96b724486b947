#pragma once

#include <QSize>

namespace kx::wb {

// The document window's measures, shared by the files that build and lay it out.
inline constexpr int kPlacementGap = 12;               // between controls, and round them
inline constexpr QSize kSheetSize(1000, 340);          // the least the worksheet shows
inline constexpr QSize kWindowSize(1100, 900);         // a first window, as the screen allows
inline constexpr const char* kLayoutGroup = "window";  // of the remembered layout
inline constexpr double kStripSeconds = 5;             // what a recording's chart shows
inline constexpr int kStripRedrawMs = 100;             // how often it is redrawn

}  // namespace kx::wb
