#include "script/demultiplex.h"

#include <algorithm>
#include <vector>

namespace kx {

// Peels the last channel off at a time: its samples go to scratch, the other channels
// close up towards the front (a forward pass never overwrites what it has still to
// read), and the scratch fills the block that has become free at the end.
void Demultiplex(std::span<int16_t> raw, size_t channels) {
  if (channels < 2) return;
  const size_t scans = raw.size() / channels;
  std::vector<int16_t> scratch(scans);
  for (size_t k = channels; k > 1; --k) {
    for (size_t s = 0; s < scans; ++s) {
      const int16_t* from = raw.data() + s * k;
      scratch[s] = from[k - 1];
      std::copy(from, from + (k - 1), raw.data() + s * (k - 1));
    }
    std::copy(scratch.begin(), scratch.end(),
              raw.begin() + static_cast<ptrdiff_t>((k - 1) * scans));
  }
}

}  // namespace kx
