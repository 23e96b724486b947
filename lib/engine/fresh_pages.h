#pragma once

#include <cstddef>
#include <span>

namespace kx {

// Brings the pages of a range into memory, on several threads when it is large and the
// machine has the cores: a page's first write costs far more than writing it again, and
// the driver's single thread would otherwise pay for every one of them. What the range
// holds is left as it is (a fresh mapping stays zeros). It runs before the first driver
// call; the worker pool's threads it uses touch only this range and are done with it
// before it returns. Where no thread can be had, the work is done here.
void PrepareFreshPages(std::span<std::byte> pages);

// The threads that page preparation uses for `bytes`: one per few megabytes, at most the
// cores the process may run on and never more than kMostWorkThreads.
size_t PreparationThreads(size_t bytes);

}  // namespace kx
