#include "comedi/comedi_timing.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "driver_interface/timebases.h"

namespace kx::comedi {

namespace {

// A command test moves what it cannot take one step at a time (limits first, then the
// rounding to its clock): a few rounds bring it to what the board runs.
// 1 when it came to a command it runs, 0 when not, -1 when the test itself failed.
int Settled(ComediApi& api, const ComediBoard& b, comedi_cmd& cmd) {
  for (int round = 0; round < 5; ++round) {
    const int t = api.commandTest(b.dev, &cmd);
    if (t < 0) return -1;
    if (t == 0) return 1;
    if (t == 1 || t == 2) return 0;
  }
  return 0;
}

int64_t PeriodOf(int settled, const comedi_cmd& cmd) {
  if (settled < 0) return -1;
  return settled == 0 ? 0 : int64_t{cmd.scan_begin_arg};
}

bool Fits(int64_t ns) { return ns > 0 && ns <= int64_t{0xFFFFFFFF}; }

double RateOf(int64_t ns) { return 1e9 / static_cast<double>(ns); }

void Add(std::vector<Clock>& clocks, const Timebase& t, int64_t interval, int64_t largest) {
  if (interval >= kMinimumInterval && interval <= largest)
    clocks.push_back(Clock{t.code, interval, t.periodNs * interval});
}

}  // namespace

RateChoice ChooseClock(double rate, int64_t largest, const PeriodKept& kept) {
  RateChoice choice;
  if (!std::isfinite(rate) || rate <= 0.0) return choice;
  const double wanted = 1e9 / rate;
  if (!std::isfinite(wanted)) return choice;
  std::vector<Clock> near;
  std::vector<Clock> moved;  // the exact neighbours of where the board moved a clock
  for (const Timebase& t : kTimebases) {
    const double ticks = wanted / static_cast<double>(t.periodNs);
    if (ticks > static_cast<double>(largest) + 1) continue;
    std::vector<Clock> tries;
    Add(tries, t, static_cast<int64_t>(std::floor(ticks)), largest);
    Add(tries, t, static_cast<int64_t>(std::ceil(ticks)), largest);
    for (const Clock& c : tries) {
      const int64_t k = Fits(c.ns) ? kept(c.ns) : 0;
      if (k < 0) {
        choice.failed = true;
        return choice;
      }
      if (k == c.ns) {
        near.push_back(c);
      } else if (k > 0) {
        Add(moved, t, k / t.periodNs, largest);
        Add(moved, t, (k + t.periodNs - 1) / t.periodNs, largest);
      }
    }
  }
  const auto error = [wanted](const Clock& c) {
    return std::abs(static_cast<double>(c.ns) - wanted);
  };
  // Finer timebases come first in the table, so a tie keeps the finer one.
  const auto best = std::min_element(near.begin(), near.end(), [&](const Clock& a, const Clock& b) {
    return error(a) < error(b);
  });
  if (best != near.end() && error(*best) <= wanted / 2) {
    choice.clock = *best;
    return choice;
  }
  std::optional<double> below, above;
  for (const Clock& c : moved) {
    const int64_t k = Fits(c.ns) ? kept(c.ns) : 0;
    if (k < 0) {
      choice.failed = true;
      return choice;
    }
    if (k != c.ns) continue;
    const double r = RateOf(c.ns);
    if (r < rate && (!below || r > *below)) below = r;
    if (r > rate && (!above || r < *above)) above = r;
  }
  if (below) choice.nearest.push_back(*below);
  if (above) choice.nearest.push_back(*above);
  return choice;
}

std::string RateText(double rate) {
  std::ostringstream text;
  // Whole samples per second from 100 kS/s on, where six digits would turn to exponents.
  if (rate >= 1e5) text << std::fixed;
  text.precision(rate >= 1e5 ? 0 : 6);
  text << rate << " S/s";
  return text.str();
}

std::string PeriodText(int64_t ns) {
  std::ostringstream text;
  text.precision(6);
  if (ns >= 1'000'000) {
    text << static_cast<double>(ns) / 1e6 << " ms";
  } else {
    text << static_cast<double>(ns) / 1e3 << " us";
  }
  return text.str();
}

std::string RateRefusal(double rate, const std::vector<double>& nearest) {
  std::string text = RateText(rate) + " is beyond what the board's clock can keep";
  if (nearest.empty()) return text + "; the board's Comedi driver takes no clock near it";
  text += nearest.size() > 1 ? "; the nearest rates it can: " : "; the nearest rate it can: ";
  for (size_t i = 0; i < nearest.size(); ++i) text += (i ? " or " : "") + RateText(nearest[i]);
  return text;
}

int64_t InputPeriodKept(ComediApi& api, const ComediBoard& b, int64_t ns) {
  unsigned chanlist[] = {CR_PACK(0, 0, b.aref)};
  comedi_cmd cmd{};
  cmd.subdev = static_cast<unsigned>(b.ai.index);
  cmd.start_src = TRIG_NOW;
  cmd.scan_begin_src = TRIG_TIMER;
  cmd.scan_begin_arg = static_cast<unsigned>(ns);
  cmd.convert_src = TRIG_TIMER;
  cmd.convert_arg = 0;  // the board raises it to its fastest
  cmd.scan_end_src = TRIG_COUNT;
  cmd.scan_end_arg = 1;
  cmd.stop_src = TRIG_COUNT;
  cmd.stop_arg = 1;
  cmd.chanlist = chanlist;
  cmd.chanlist_len = 1;
  const int settled = Settled(api, b, cmd);
  return PeriodOf(settled, cmd);
}

int64_t OutputPeriodKept(ComediApi& api, const ComediBoard& b, unsigned range, int64_t ns) {
  unsigned chanlist[] = {CR_PACK(0, range, AREF_GROUND)};
  comedi_cmd cmd{};
  cmd.subdev = static_cast<unsigned>(b.ao.index);
  cmd.flags = CMDF_WRITE;
  cmd.start_src = TRIG_INT;
  cmd.scan_begin_src = TRIG_TIMER;
  cmd.scan_begin_arg = static_cast<unsigned>(ns);
  cmd.convert_src = TRIG_NOW;
  cmd.scan_end_src = TRIG_COUNT;
  cmd.scan_end_arg = 1;
  cmd.stop_src = TRIG_COUNT;
  cmd.stop_arg = 1;
  cmd.chanlist = chanlist;
  cmd.chanlist_len = 1;
  const int settled = Settled(api, b, cmd);
  return PeriodOf(settled, cmd);
}

std::optional<unsigned> FastestConversion(ComediApi& api, const ComediBoard& b, comedi_cmd cmd) {
  cmd.convert_arg = 0;
  if (Settled(api, b, cmd) < 0) return std::nullopt;
  return cmd.convert_arg;
}

std::optional<unsigned> ConversionKept(ComediApi& api, const ComediBoard& b, comedi_cmd cmd) {
  if (Settled(api, b, cmd) < 0) return std::nullopt;
  return cmd.convert_arg;
}

}  // namespace kx::comedi
