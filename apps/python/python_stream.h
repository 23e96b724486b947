#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

#include "core/control_recording.h"

namespace kx::python {

class Control;

// One block of a streamed recording: the volts of every channel, channels x samples in
// the order of Channels, from sample index `first` of each channel on. The array is the
// block's own copy, read-only, and stays valid for as long as the program keeps it.
struct StreamBlock {
  int64_t first = 0;
  pybind11::array volts;
  double deltaT = 0.0;

  // When each sample was converted, in seconds after the recording's first conversion,
  // the shape of volts.
  pybind11::array times() const;
};

// A recording handed back block by block. Each next() steps the recording on the
// control's thread until a block is there; a pass may bring several, which wait here
// (at most a run of halves). When the recording has ended, the board has been cleared
// at once; the blocks it took are still handed back, then none for a good recording, or
// the exception that record() raises for one that is not. close() before the end stops
// the recording: the board cleared, the face restored, the control free for the next
// run. The Python object keeps its control alive.
class Stream {
 public:
  Stream(Control& control, AnalogIO& c, const RecordingPlan& plan);
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  ~Stream();

  std::optional<StreamBlock> next();
  void close();

 private:
  class Sink;
  void checkThread() const;
  void ended();

  Control& control_;
  std::unique_ptr<Sink> sink_;
  std::unique_ptr<ControlRecording> recording_;
  std::exception_ptr outcome_;  // a recording that was not good, raised after its blocks
};

}  // namespace kx::python
