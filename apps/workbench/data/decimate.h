#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace kx::wb {

// The lowest and highest sample of one pixel column.
struct ColumnExtent {
  double min;
  double max;
};

// The samples of [first, last) split into `columns` runs of consecutive indices, as even
// as integer division makes them, with each run's extremes: drawing a line from each
// column's min to its max, and on to the next column, loses no peak at any zoom while
// drawing two points per column however many samples there are. Fewer samples than
// columns give one column per sample. An empty range or no columns give nothing.
std::vector<ColumnExtent> Decimate(std::span<const double> samples, size_t first, size_t last,
                                   size_t columns);

// The first sample index of column `k` of such a split.
inline size_t ColumnStart(size_t first, size_t last, size_t columns, size_t k) {
  const size_t n = last - first;
  const size_t used = columns < n ? columns : n;
  return first + k * n / used;
}

}  // namespace kx::wb
