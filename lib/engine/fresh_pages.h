#pragma once

#include <cstddef>
#include <span>

namespace kx {

// A buffer that the engine has just allocated and owns, whose pages the system has not
// yet handed over. `zero`: every byte is set to 0; otherwise one byte of each page is
// written, for a buffer that the driver writes whole before anything reads it.
struct FreshBlock {
  std::span<std::byte> bytes;
  bool zero = false;
};

// Brings the pages of new buffers into memory (as large pages where the system offers
// them), on several threads when the buffers are large and the machine has the cores: a
// page's first write costs far more than writing it again, and the driver's single
// thread would otherwise pay for every one of them. It runs before the first driver
// call; its threads touch only these buffers and stop before it returns. Where a thread
// cannot be had, the work is done here.
void PrepareFreshPages(std::span<const FreshBlock> blocks);

}  // namespace kx
