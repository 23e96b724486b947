// Double-buffered acquisition: an endless command (stop_src none) whose samples the polls
// move from the board's buffer into the caller's ring, half by half as the caller copies
// them out. The board's own buffer holds what the ring has no room for yet; when it
// overflows, Comedi stops the command and the ring answers the overrun status.
#include <algorithm>
#include <cerrno>
#include <vector>

#include "comedi/comedi_driver.h"
#include "comedi/comedi_status.h"

namespace kx::comedi {

int16_t ComediDriver::DAQ_Ring_Config(int16_t device, int16_t onOff) {
  int16_t s = 0;
  ComediBoard* b = board(device, s);
  if (!b) return s;
  if (onOff != 0 && onOff != 1) return board::status::kBadMode;
  if (b->acquisition) return board::status::kRunning;
  b->ringNext = onOff == 1;
  return 0;
}

int16_t ComediDriver::ringEnd(ComediBoard& b) {
  // A command stopped in error answers EPIPE once its buffer has been read out; the
  // samples still in it come after the last half the caller may get, and are let go.
  std::vector<unsigned char> scratch(65536);
  for (int round = 0; round < 1024; ++round) {
    const ssize_t n = api_.read(b.dev, scratch.data(), scratch.size());
    if (n > 0) continue;
    if (n == 0) return status::kComedilib;  // ended without an error: nobody cancelled it
    if (api_.error() == EPIPE) return kRingOverrunStatus;
    return failed(b);
  }
  return kRingOverrunStatus;
}

int16_t ComediDriver::pollRing(ComediBoard& b) {
  Acquisition& a = *b.acquisition;
  if (a.ended) return *a.ended;
  bool ended = false;
  int16_t s = collect(b, ended);
  if (s == 0 && ended) s = ringEnd(b);
  if (s == status::kOverrun) s = kRingOverrunStatus;
  if (s != 0) a.ended = s;
  return s;
}

int16_t ComediDriver::DAQ_Ring_Check(int16_t device, int16_t& ready, int16_t& stopped) {
  int16_t s = 0;
  ComediBoard* b = board(device, s);
  if (!b) return s;
  ready = 0;
  stopped = 1;
  if (!b->acquisition) return board::status::kNotStarted;
  if (!b->acquisition->ring) return board::status::kNoRing;
  if ((s = pollRing(*b)) != 0) return s;
  const Acquisition& a = *b->acquisition;
  ready = a.received - a.copied >= a.half() ? 1 : 0;
  stopped = 0;
  return 0;
}

int16_t ComediDriver::DAQ_Ring_Transfer(int16_t device, std::span<int16_t> buffer, int32_t count,
                                        int32_t& points, int16_t& stopped) {
  int16_t s = 0;
  ComediBoard* b = board(device, s);
  if (!b) return s;
  points = 0;
  stopped = 1;
  if (!b->acquisition) return board::status::kNotStarted;
  Acquisition& a = *b->acquisition;
  if (!a.ring) return board::status::kNoRing;
  if (count < 0 || static_cast<size_t>(count) < a.half() ||
      buffer.size() < static_cast<size_t>(count))
    return board::status::kBadCount;
  if ((s = pollRing(*b)) != 0) return s;
  stopped = 0;
  if (a.received - a.copied < a.half()) return 0;
  const auto first = a.raw.begin() + static_cast<ptrdiff_t>(a.copied % a.raw.size());
  std::copy(first, first + static_cast<ptrdiff_t>(a.half()), buffer.begin());
  a.copied += a.half();
  points = static_cast<int32_t>(a.half());
  return 0;
}

}  // namespace kx::comedi
