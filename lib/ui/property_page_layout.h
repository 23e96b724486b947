#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "toolkit/element.h"

namespace kx {

// A label of a property page: the caption above a box, or the hint beside it.
struct PageLabel {
  std::string_view name;  // empty: the box has no such label
  std::string_view caption;
  tk::Rect rect;
};

// One setting of a property page: its box with the labels that explain it.
struct PageRow {
  std::string_view setting;  // the control's property the box shows and applies
  std::string_view box;
  tk::Rect boxRect;
  int32_t tab;
  PageLabel caption;
  PageLabel hint;
};

// A property page: its caption (the host's tab name), its rows in layout order, and the
// order in which it reads the settings on a selection change and writes them on apply.
struct PageLayout {
  std::string_view caption;
  std::span<const PageRow> rows;
  std::span<const std::string_view> transferOrder;
};

inline constexpr int32_t kPageWidth = 5445;
inline constexpr int32_t kPageHeight = 3495;

extern const PageLayout kGeneralPage;
extern const PageLayout kTriggersPage;

}  // namespace kx
