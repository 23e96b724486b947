#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "comedi/comedi_api.h"
#include "comedi/comedi_board.h"

namespace kx::comedi {

// A clock of the driver interface: a timebase code, an interval of its periods, and the
// period they make.
struct Clock {
  int16_t timebase = 0;
  int64_t interval = 0;
  int64_t ns = 0;
};

// What a board's Comedi driver makes of a clock period of `ns` nanoseconds, as its
// command test answers; 0 when it takes no clock near it, -1 when the test failed.
using PeriodKept = std::function<int64_t(int64_t ns)>;

// The clock nearest `rate` (points per second) among those the board keeps exactly,
// over every timebase with intervals from 2 to `largest`: the period is never one the
// board would move, so a start never refuses a clock chosen here. A clock off by more
// than half the period asked for is no answer (as on the simulated board). Without an
// answer, `nearest` holds the rates of the exact clocks closest to the one asked for,
// below and above it (none when the board keeps no clock at all). `failed`: a command
// test failed, and nothing was chosen.
struct RateChoice {
  std::optional<Clock> clock;
  std::vector<double> nearest;
  bool failed = false;
};
RateChoice ChooseClock(double rate, int64_t largest, const PeriodKept& kept);

// The words of a refused rate: "RATE S/s is beyond what the board's clock can keep; the
// nearest rates it can: A S/s, B S/s".
std::string RateRefusal(double rate, const std::vector<double>& nearest);

// The periods a board's input scan clock and output update clock keep (PeriodKept),
// from its command test on a command of one channel that does nothing else.
int64_t InputPeriodKept(ComediApi& api, const ComediBoard& b, int64_t ns);
int64_t OutputPeriodKept(ComediApi& api, const ComediBoard& b, unsigned range, int64_t ns);

// The shortest conversion interval the board takes in `cmd`, as its command test raises
// an interval of 0 (0 itself on a board that converts its channels at once); nothing
// when the test failed.
std::optional<unsigned> FastestConversion(ComediApi& api, const ComediBoard& b, comedi_cmd cmd);

// The conversion interval the board makes of the one `cmd` asks for; nothing when the
// test failed.
std::optional<unsigned> ConversionKept(ComediApi& api, const ComediBoard& b, comedi_cmd cmd);

// Seconds or milliseconds of a period for a message: "3.27675 ms".
std::string PeriodText(int64_t ns);
std::string RateText(double rate);

}  // namespace kx::comedi
