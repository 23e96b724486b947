#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include "board/status_codes.h"
#include "comedi/comedi_api.h"
#include "comedi/comedi_board.h"
#include "comedi/comedi_config.h"
#include "comedi/comedi_timing.h"
#include "driver_interface/driver.h"

namespace kx::comedi {

// The board driver over comedilib: device number n is the Comedi device n - 1, its type
// code the catalog's by the name Comedi gives the board (-1, not a board of the catalog,
// for a name the catalog lacks). Single point reads and writes are Comedi instructions;
// acquisitions and generations are Comedi commands whose buffer the driver moves
// without ever blocking, when the caller polls. Every comedilib failure is a status
// (comedi_status.h).
class ComediDriver : public Driver {
 public:
  // Where the driver tells what a status cannot: a board the catalog lacks, and the
  // error report's messages. One line, without the new line.
  using ReportSink = std::function<void(std::string_view)>;

  // `api` must outlive the driver.
  ComediDriver(ComediApi& api, ComediConfig config, ReportSink report);
  ~ComediDriver() override;

  KX_DRIVER_OVERRIDES

 private:
  // The board at `device`, opened on first use; null with `status` set when it cannot be.
  ComediBoard* board(int16_t device, int16_t& status);
  std::unique_ptr<ComediBoard> open(int16_t device, int16_t& status);
  void close(ComediBoard& b);
  // The status of the comedilib call that just failed on `b`.
  int16_t failed(ComediBoard& b);

  // The range of input `channel` for `gain`: the board's smallest that holds 10 V / gain.
  int16_t inputRange(ComediBoard& b, int16_t channel, int16_t gain, unsigned& range);
  // The range of output `channel` that holds +-10 V, the outputs' range of the driver
  // interface; a board without one is refused.
  int16_t outputRange(ComediBoard& b, int16_t channel, unsigned& range);

  // The board whose clocks DAQ_Rate and WFM_Rate answer for, which take no device number:
  // the one the last call went to (null when none is open, or it lacks the subdevice).
  ComediBoard* rateBoard(bool output);
  // DAQ_Rate's and WFM_Rate's answer from the clock chosen for `b`, or its refusal.
  template <typename Interval>
  int16_t answerRate(ComediBoard& b, double rate, const RateChoice& choice, int16_t& timebase,
                     Interval& interval);

  // A command on the AI subdevice. One channel is timed by the scan clock at `scanNs` and
  // converted at the board's fastest; several are converted `convertNs` apart, all at
  // once on a board that converts them simultaneously.
  int16_t startInput(ComediBoard& b, std::span<const int16_t> channels,
                     std::span<const int16_t> gains, std::span<int16_t> raw, int32_t total,
                     int64_t convertNs, int64_t scanNs);
  // Sets the conversion clock of a scan of several channels as the board takes it, or
  // refuses, in words, an interval beyond the board's.
  int16_t conversionClock(ComediBoard& b, comedi_cmd& cmd);
  // Runs the command test; a refusal becomes the status of what the board would change.
  int16_t tested(ComediBoard& b, comedi_cmd& cmd);
  // Moves what the input buffer holds into the caller's; `ended` when it will get no more.
  int16_t collect(ComediBoard& b, bool& ended);
  // Moves what the board has into the ring; once the endless command has stopped, the
  // status it ended with (the overrun when the board's buffer overflowed), from then on.
  int16_t pollRing(ComediBoard& b);
  // Why an endless command stopped, as the device's file tells once drained.
  int16_t ringEnd(ComediBoard& b);
  // Fills the output buffer as far as it has room.
  int16_t topUp(ComediBoard& b);

  ComediApi& api_;
  ComediConfig config_;
  ReportSink report_;
  std::map<int16_t, std::unique_ptr<ComediBoard>> boards_;
  int16_t lastDevice_ = 0;
  // Why the last rate was refused, told when a start then comes without a clock: the
  // control asks for rates it does not use (a scan's rate of 1 S/s, before it sets the
  // scan interval to 0), so a refusal alone is no fault worth a line.
  std::optional<std::string> refusedRate_;
  // The status of a start given no clock: the rate's, with its line, after a refusal.
  int16_t noClock();
};

}  // namespace kx::comedi
