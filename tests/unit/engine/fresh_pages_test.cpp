#include "engine/fresh_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kx {
namespace {

// Blocks that are written over hold anything (here 0xAB) before; a zero block is zero
// in full afterwards, however the work is shared out: sizes from one byte to several
// threads' worth, with odd lengths so that shares end inside a block and inside a page.
TEST(PrepareFreshPages, ZeroesEveryByteOfTheZeroBlocks) {
  for (const size_t big : {size_t{1}, size_t{4097}, (size_t{20} << 20) + 3}) {
    std::vector<std::vector<std::byte>> memory{std::vector<std::byte>(big, std::byte{0xAB}),
                                               std::vector<std::byte>(big / 2 + 1, std::byte{0xAB}),
                                               std::vector<std::byte>(big, std::byte{0xAB})};
    std::vector<FreshBlock> blocks;
    for (size_t i = 0; i < memory.size(); ++i) blocks.push_back({memory[i], i != 1});
    PrepareFreshPages(blocks);
    for (const size_t i : {size_t{0}, size_t{2}}) {
      EXPECT_TRUE(std::all_of(memory[i].begin(), memory[i].end(),
                              [](std::byte b) { return b == std::byte{0}; }))
          << "block " << i << " of " << big << " bytes";
    }
  }
}

}  // namespace
}  // namespace kx
