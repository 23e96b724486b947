// DAQ_Rate and WFM_Rate: the clock nearest a rate that the board keeps exactly, as its
// Comedi driver's command test says, so that the start never refuses it.
#include <limits>

#include "board/timebases.h"
#include "comedi/comedi_driver.h"
#include "comedi/comedi_timing.h"

namespace kx::comedi {

ComediBoard* ComediDriver::rateBoard(bool output) {
  const auto it = boards_.find(lastDevice_);
  if (it == boards_.end() || it->second->gone) return nullptr;
  ComediBoard* b = it->second.get();
  return (output ? b->ao : b->ai).present() ? b : nullptr;
}

template <typename Interval>
int16_t ComediDriver::answerRate(ComediBoard& b, double rate, const RateChoice& choice,
                                 int16_t& timebase, Interval& interval) {
  if (choice.failed) return failed(b);
  if (!choice.clock) {
    refusedRate_ = b.path + ": " + RateRefusal(rate, choice.nearest);
    return board::status::kBadRate;
  }
  timebase = choice.clock->timebase;
  interval = static_cast<Interval>(choice.clock->interval);
  return 0;
}

int16_t ComediDriver::noClock() {
  if (!refusedRate_) return board::status::kBadTimebase;
  report_(*refusedRate_);
  refusedRate_.reset();
  return board::status::kBadRate;
}

// Without a board to ask (none open yet) the rate gets the clock every board of the
// catalog's timebases has: the nearest one.
int16_t ComediDriver::DAQ_Rate(double rate, int16_t units, int16_t& timebase, int16_t& interval) {
  ComediBoard* b = rateBoard(false);
  if (units != 0 || !b) return board::RateClock(rate, units, timebase, interval);
  const RateChoice choice = ChooseClock(rate, std::numeric_limits<int16_t>::max(),
                                        [&](int64_t ns) { return InputPeriodKept(api_, *b, ns); });
  return answerRate(*b, rate, choice, timebase, interval);
}

int16_t ComediDriver::WFM_Rate(double rate, int16_t units, int16_t& timebase, int32_t& interval) {
  ComediBoard* b = rateBoard(true);
  if (units != 0 || !b) return board::RateClock(rate, units, timebase, interval);
  unsigned range = 0;
  if (const int16_t s = outputRange(*b, 0, range); s != 0) return s;
  const RateChoice choice = ChooseClock(rate, std::numeric_limits<int32_t>::max(), [&](int64_t ns) {
    return OutputPeriodKept(api_, *b, range, ns);
  });
  return answerRate(*b, rate, choice, timebase, interval);
}

}  // namespace kx::comedi
