#pragma once

#include <atomic>
#include <cstdint>

namespace kx::sim {

// The two halves of a double-buffered acquisition's buffer, as the board and its reader
// share them. The board writes sample s of the run at element s modulo two halves and
// may never write into a half the reader has not copied out: it may convert at most
// (taken + 2) x half samples in all. A board that is due further has come round to an
// uncopied half, which is an overrun: it stops there, so that whatever the reader copies
// was never overwritten.
//
// One thread fills, another reads: the filler learns of a copied half from taken()
// (acquire), stored by the reader once its copy is done (release), and the reader learns
// of a full half from the acquisition's count of filled samples.
class Ring {
 public:
  explicit Ring(int64_t half) : half_(half) {}

  int64_t half() const { return half_; }
  // Halves copied out so far.
  int64_t taken() const { return taken_.load(std::memory_order_acquire); }
  bool overrun() const { return overrun_.load(std::memory_order_acquire); }

  // The samples the board may have converted in all when `due` are due by its clock;
  // marks the overrun when `due` goes beyond the half not yet copied out.
  int64_t admit(int64_t due) {
    const int64_t limit = (taken() + 2) * half_;
    if (due <= limit) return due;
    overrun_.store(true, std::memory_order_release);
    return limit;
  }

  // Whether the next half to copy out is full when `filled` samples have been converted.
  bool ready(int64_t filled) const { return !overrun() && filled >= (taken() + 1) * half_; }

  // The reader has copied the next half out: the board may fill it again.
  void took() { taken_.fetch_add(1, std::memory_order_acq_rel); }

 private:
  const int64_t half_;
  std::atomic<int64_t> taken_{0};
  std::atomic<bool> overrun_{false};
};

}  // namespace kx::sim
