// Double-buffered acquisition on a real board. This backend does not offer it yet: a
// start cannot be double-buffered, so turning it on is refused as a mode the board does
// not offer, and the ring's queries find no double-buffered acquisition.
#include "comedi/comedi_driver.h"
#include "comedi/comedi_status.h"

namespace kx::comedi {

int16_t ComediDriver::DAQ_Ring_Config(int16_t device, int16_t onOff) {
  int16_t s = 0;
  if (!board(device, s)) return s;
  return onOff == 0 ? 0 : sim::status::kBadMode;
}

int16_t ComediDriver::DAQ_Ring_Check(int16_t device, int16_t& ready, int16_t& stopped) {
  int16_t s = 0;
  if (!board(device, s)) return s;
  ready = 0;
  stopped = 1;
  return sim::status::kNoRing;
}

int16_t ComediDriver::DAQ_Ring_Transfer(int16_t device, std::span<int16_t>, int32_t,
                                        int32_t& points, int16_t& stopped) {
  int16_t s = 0;
  if (!board(device, s)) return s;
  points = 0;
  stopped = 1;
  return sim::status::kNoRing;
}

}  // namespace kx::comedi
