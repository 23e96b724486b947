// Acquisitions as Comedi commands: the start trigger, the scan list, the command and the
// polling that moves the board's buffer into the caller's.
#include <algorithm>
#include <cstring>
#include <vector>

#include "board/timebases.h"
#include "comedi/comedi_driver.h"
#include "comedi/comedi_status.h"
#include "comedi/comedi_timing.h"

namespace kx::comedi {

namespace {

// The driver interface's signal and routing constants.
constexpr int32_t kStartTrigger = 20900;
constexpr int32_t kPfi0 = 28100;
constexpr int32_t kFallingEdge = 18100;
constexpr int32_t kRisingEdge = 24100;
constexpr int32_t kDefaultSource = 11400;
constexpr int32_t kDefaultSpec = 15900;
constexpr int32_t kArm = 27050;
constexpr int32_t kDisarm = 27010;

bool Timing(const comedi_cmd& a, const comedi_cmd& b) {
  return a.scan_begin_arg == b.scan_begin_arg && a.convert_arg == b.convert_arg;
}

bool Start(const comedi_cmd& a, const comedi_cmd& b) {
  return a.start_src == b.start_src && a.start_arg == b.start_arg;
}

bool Sources(const comedi_cmd& a, const comedi_cmd& b) {
  return a.scan_begin_src == b.scan_begin_src && a.convert_src == b.convert_src &&
         a.scan_end_src == b.scan_end_src && a.stop_src == b.stop_src;
}

}  // namespace

int16_t ComediDriver::DAQ_Config(int16_t device, int16_t startTrigger, int16_t externalConversion) {
  int16_t s = 0;
  ComediBoard* b = board(device, s);
  if (!b) return s;
  if ((startTrigger != 0 && startTrigger != 1) || externalConversion != 0)
    return board::status::kBadMode;
  b->hardwareStart = startTrigger == 1;
  return 0;
}

// The start trigger comes from PFI0 on one of its edges, or from the board itself.
int16_t ComediDriver::Select_Signal(int16_t device, int32_t signal, int32_t source,
                                    int32_t sourceSpec) {
  int16_t s = 0;
  ComediBoard* b = board(device, s);
  if (!b) return s;
  if (signal != kStartTrigger) return board::status::kBadSignal;
  if (source == kDefaultSource && sourceSpec == kDefaultSpec) {
    b->pfi0Edge.reset();
  } else if (source == kPfi0 && (sourceSpec == kFallingEdge || sourceSpec == kRisingEdge)) {
    b->pfi0Edge = sourceSpec == kFallingEdge ? CR_EDGE | CR_INVERT : CR_EDGE;
  } else {
    return board::status::kBadSignal;
  }
  return 0;
}

// comedilib has no portable form of an analog trigger's levels, so the backend offers
// none: arming answers that the board does not support it, disarming has nothing to do.
int16_t ComediDriver::Configure_HW_Analog_Trigger(int16_t device, int32_t onOff, int32_t lowValue,
                                                  int32_t highValue, int32_t mode, int32_t source) {
  (void)lowValue, (void)highValue, (void)mode, (void)source;
  int16_t s = 0;
  ComediBoard* b = board(device, s);
  if (!b) return s;
  if (onOff == kDisarm) return 0;
  if (onOff == kArm) return status::kTriggerNotSupported;
  return board::status::kBadMode;
}

int16_t ComediDriver::DAQ_Start(int16_t device, int16_t channel, int16_t gain,
                                std::span<int16_t> raw, int32_t count, int16_t timebase,
                                int16_t interval) {
  int16_t s = 0;
  ComediBoard* b = board(device, s);
  if (!b) return s;
  const auto period = board::ClockPeriod(timebase, interval);
  if (!period) return noClock();
  refusedRate_.reset();
  const int16_t channels[] = {channel};
  const int16_t gains[] = {gain};
  return startInput(*b, channels, gains, raw, count, *period, *period);
}

int16_t ComediDriver::SCAN_Setup(int16_t device, int16_t channelCount,
                                 std::span<const int16_t> channels,
                                 std::span<const int16_t> gains) {
  int16_t s = 0;
  ComediBoard* b = board(device, s);
  if (!b) return s;
  if (channelCount < 1 || static_cast<size_t>(channelCount) > channels.size() ||
      static_cast<size_t>(channelCount) > gains.size())
    return board::status::kBadCount;
  if (b->acquisition) return board::status::kRunning;
  for (int16_t i = 0; i < channelCount; ++i) {
    unsigned range = 0;
    if ((s = inputRange(*b, channels[i], gains[i], range)) != 0) return s;
  }
  b->scanChannels.assign(channels.begin(), channels.begin() + channelCount);
  b->scanGains.assign(gains.begin(), gains.begin() + channelCount);
  return 0;
}

// A scan interval of 0 starts each scan as soon as the one before has been converted.
int16_t ComediDriver::SCAN_Start(int16_t device, std::span<int16_t> raw, int32_t totalCount,
                                 int16_t sampleTimebase, int16_t sampleInterval,
                                 int16_t scanTimebase, int16_t scanInterval) {
  int16_t s = 0;
  ComediBoard* b = board(device, s);
  if (!b) return s;
  if (b->scanChannels.empty()) return board::status::kNoScanList;
  const auto convert = board::ClockPeriod(sampleTimebase, sampleInterval);
  if (!convert) return noClock();
  refusedRate_.reset();
  const int64_t k = static_cast<int64_t>(b->scanChannels.size());
  int64_t scan = *convert * k;
  if (scanInterval != 0) {
    const auto period = board::ClockPeriod(scanTimebase, scanInterval);
    if (!period) return noClock();
    if (*period < scan) return board::status::kBadRate;
    scan = *period;
  }
  return startInput(*b, b->scanChannels, b->scanGains, raw, totalCount, *convert, scan);
}

int16_t ComediDriver::startInput(ComediBoard& b, std::span<const int16_t> channels,
                                 std::span<const int16_t> gains, std::span<int16_t> raw,
                                 int32_t total, int64_t convertNs, int64_t scanNs) {
  if (!b.ai.present()) return status::kNoInputs;
  if (b.acquisition) return board::status::kRunning;
  const int32_t k = static_cast<int32_t>(channels.size());
  if (total < 1 || static_cast<size_t>(total) > raw.size() || total % (b.ringNext ? 2 * k : k) != 0)
    return board::status::kBadCount;
  if (scanNs > int64_t{0xFFFFFFFF}) return board::status::kBadRate;
  if (b.ai.maxdata > 0xFFFF) return status::kRefused;
  std::vector<unsigned> chanlist;
  for (int32_t i = 0; i < k; ++i) {
    unsigned range = 0;
    if (const int16_t s = inputRange(b, channels[i], gains[i], range); s != 0) return s;
    chanlist.push_back(CR_PACK(channels[i], range, b.aref));
  }
  comedi_cmd cmd{};
  cmd.subdev = static_cast<unsigned>(b.ai.index);
  const bool external = b.pfi0Edge.has_value();
  cmd.start_src = external ? TRIG_EXT : TRIG_NOW;
  cmd.start_arg = external ? *b.pfi0Edge : 0;  // PFI0 is the board's external line 0
  cmd.scan_begin_src = TRIG_TIMER;
  cmd.scan_begin_arg = static_cast<unsigned>(scanNs);
  cmd.convert_src = TRIG_TIMER;
  cmd.convert_arg = static_cast<unsigned>(convertNs);
  cmd.scan_end_src = TRIG_COUNT;
  cmd.scan_end_arg = static_cast<unsigned>(k);
  cmd.stop_src = b.ringNext ? TRIG_NONE : TRIG_COUNT;
  cmd.stop_arg = b.ringNext ? 0 : static_cast<unsigned>(total / k);
  cmd.chanlist = chanlist.data();
  cmd.chanlist_len = static_cast<unsigned>(k);
  if (k == 1) {
    const std::optional<unsigned> fastest = FastestConversion(api_, b, cmd);
    if (!fastest) return failed(b);
    cmd.convert_arg = *fastest;
  } else if (const int16_t s = conversionClock(b, cmd); s != 0) {
    return s;
  }
  if (const int16_t s = tested(b, cmd); s != 0) return s;
  if (api_.command(b.dev, &cmd) < 0) return failed(b);
  b.acquisition = Acquisition{};
  b.acquisition->raw = raw.first(static_cast<size_t>(total));
  b.acquisition->ring = b.ringNext;
  return 0;
}

int16_t ComediDriver::conversionClock(ComediBoard& b, comedi_cmd& cmd) {
  const std::optional<unsigned> board = ConversionKept(api_, b, cmd);
  if (!board) return failed(b);
  const unsigned asked = cmd.convert_arg;
  const unsigned kept = *board;
  if (kept == asked) return 0;
  if (kept == 0) {  // the channels of a scan are converted at once (611x)
    cmd.convert_arg = 0;
    return 0;
  }
  const bool slower = kept < asked;
  report_(b.path + ": the board converts the channels of a scan " +
          (slower ? "at most " : "at least ") + PeriodText(kept) + " apart, not " +
          PeriodText(asked) + ": a scan of several channels needs a Rate of " +
          (slower ? "at least " : "at most ") + RateText(1e9 / kept) +
          " (one channel alone is timed by the scan clock and can go slower)");
  return board::status::kBadRate;
}

// A board that would move the clocks cannot run at the rate asked for; one that would
// change the start cannot start on that trigger; any other change is a command the
// board will not run as asked.
int16_t ComediDriver::tested(ComediBoard& b, comedi_cmd& cmd) {
  const comedi_cmd asked = cmd;
  for (int round = 0; round < 3; ++round) {
    const int t = api_.commandTest(b.dev, &cmd);
    if (t < 0) return failed(b);
    if (t == 0) return 0;
    if (!Start(cmd, asked)) return status::kTriggerNotSupported;
    if (!Sources(cmd, asked)) return status::kRefused;
    if (!Timing(cmd, asked)) return board::status::kBadRate;
    if (cmd.stop_arg != asked.stop_arg || cmd.scan_end_arg != asked.scan_end_arg)
      return board::status::kBadCount;
    if (t == 5) return board::status::kBadChannel;
  }
  return status::kRefused;
}

int16_t ComediDriver::collect(ComediBoard& b, bool& ended) {
  Acquisition& a = *b.acquisition;
  const unsigned sub = static_cast<unsigned>(b.ai.index);
  const size_t width = b.ai.sampleBytes();
  // The flags first: whatever the board converted before it stopped is then in the buffer.
  const int flags = api_.subdeviceFlags(b.dev, sub);
  if (flags < 0) return failed(b);
  const int available = api_.bufferContents(b.dev, sub);
  if (available < 0) return failed(b);
  const size_t room = static_cast<size_t>(a.room()) * width - a.pending.size();
  const size_t wanted = std::min(static_cast<size_t>(available), room);
  if (wanted > 0) {
    const size_t kept = a.pending.size();
    a.pending.resize(kept + wanted);
    const ssize_t n = api_.read(b.dev, a.pending.data() + kept, wanted);
    if (n < 0) return failed(b);
    a.pending.resize(kept + static_cast<size_t>(n));
    const size_t whole = a.pending.size() / width;
    const int64_t half = b.ai.half();
    for (size_t i = 0; i < whole; ++i) {
      lsampl_t code = 0;
      if (width == sizeof(sampl_t)) {
        sampl_t narrow = 0;
        std::memcpy(&narrow, a.pending.data() + i * width, width);
        code = narrow;
      } else {
        std::memcpy(&code, a.pending.data() + i * width, width);
      }
      a.raw[static_cast<size_t>(a.received++ % a.raw.size())] =
          static_cast<int16_t>(static_cast<int64_t>(code) - half);
    }
    a.pending.erase(a.pending.begin(), a.pending.begin() + static_cast<ptrdiff_t>(whole * width));
  }
  // An endless command ends only when it fails; a counted one when all is in.
  ended = a.ring ? !(flags & SDF_RUNNING)
                 : a.received == a.raw.size() || (!(flags & SDF_RUNNING) && available == 0);
  return 0;
}

int16_t ComediDriver::DAQ_Check(int16_t device, int16_t& stopped, int32_t& retrieved) {
  int16_t s = 0;
  ComediBoard* b = board(device, s);
  if (!b) return s;
  if (!b->acquisition) return board::status::kNotStarted;
  if (b->acquisition->ring) {
    s = pollRing(*b);
    const Acquisition& a = *b->acquisition;
    retrieved = static_cast<int32_t>(std::min<uint64_t>(a.received, INT32_MAX));
    stopped = a.ended ? 1 : 0;
    return s;
  }
  bool ended = false;
  if ((s = collect(*b, ended)) != 0) return s;
  const Acquisition& a = *b->acquisition;
  retrieved = static_cast<int32_t>(a.received);
  stopped = ended ? 1 : 0;
  if (ended && a.received < a.raw.size()) {
    // The board stopped short: its file tells why at the end of what it delivered.
    unsigned char probe[sizeof(lsampl_t)];
    if (api_.read(b->dev, probe, b->ai.sampleBytes()) < 0) return failed(*b);
    return status::kOverrun;
  }
  return 0;
}

// Cancelling also releases a command that ran to its end, whose subdevice stays busy
// until then. Nothing is written into the caller's buffer after this returns.
int16_t ComediDriver::DAQ_Clear(int16_t device) {
  int16_t s = 0;
  ComediBoard* b = board(device, s);
  if (!b) return s;
  b->ringNext = false;
  if (!b->acquisition) return 0;
  b->acquisition.reset();
  if (api_.cancel(b->dev, static_cast<unsigned>(b->ai.index)) < 0) return failed(*b);
  return 0;
}

}  // namespace kx::comedi
