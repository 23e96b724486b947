#include "workbench/data/decimate.h"

#include <algorithm>

namespace kx::wb {

std::vector<ColumnExtent> Decimate(std::span<const double> samples, size_t first, size_t last,
                                   size_t columns) {
  last = std::min(last, samples.size());
  if (first >= last || columns == 0) return {};
  const size_t used = std::min(columns, last - first);
  std::vector<ColumnExtent> out;
  out.reserve(used);
  for (size_t k = 0; k < used; ++k) {
    // Each run ends where the next begins: 10 samples in 4 columns start at 0, 2, 5 and 7. No run
    // is empty, since used never exceeds the sample count.
    const size_t begin = ColumnStart(first, last, used, k);
    const size_t end = ColumnStart(first, last, used, k + 1);
    const auto [lo, hi] = std::minmax_element(samples.begin() + begin, samples.begin() + end);
    out.push_back({*lo, *hi});
  }
  return out;
}

}  // namespace kx::wb
