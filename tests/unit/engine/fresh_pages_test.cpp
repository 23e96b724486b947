#include "engine/fresh_pages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace kx {
namespace {

// Preparing the pages leaves every byte as it was, however the work is shared out: sizes
// from one byte to several threads' worth, at an odd offset so that shares end inside a
// page.
TEST(PrepareFreshPages, KeepsWhatTheRangeHolds) {
  for (const size_t size : {size_t{1}, size_t{4097}, (size_t{20} << 20) + 3}) {
    std::vector<std::byte> memory(size + 1);
    for (size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<std::byte>(i * 7 + 1);
    const std::vector<std::byte> before = memory;
    PrepareFreshPages(std::span(memory).subspan(1));
    EXPECT_EQ(memory, before) << size << " bytes";
  }
}

}  // namespace
}  // namespace kx
