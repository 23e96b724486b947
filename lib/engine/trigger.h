#pragma once

#include <cstdint>

#include "engine/face_wait.h"
#include "engine/transfer_run.h"

namespace kx {

// The trigger of one waveform acquisition: armed before the acquisition starts, disarmed
// once its polling has ended. A fault that ends the run after arming has begun finds
// the trigger disarmed here before it reaches the host, so that no routing is left
// waiting for a trigger.
class Trigger {
 public:
  Trigger(TransferRun& run, FaceWait& face) : run_(run), face_(face) {}
  Trigger(const Trigger&) = delete;
  Trigger& operator=(const Trigger&) = delete;
  ~Trigger();

  // Brings cmdCancel to the front and arms the trigger of the run's settings on the
  // first channel's number and gain; the face shows what the acquisition waits for.
  void arm(int16_t firstNumber, int16_t firstGain);
  // Restores the driver's default routing, with this run's trigger values. No call is
  // reported.
  void disarm();

 private:
  void armDigital();
  void armAnalog(int16_t resolution, int16_t firstNumber, int16_t firstGain);

  TransferRun& run_;
  FaceWait& face_;
  int32_t low_ = 0;
  int32_t high_ = 0;
  bool begun_ = false;  // an arming call has been made and no disarm since
};

}  // namespace kx
