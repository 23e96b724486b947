// Generation as a Comedi output command over the loaded buffer, started by an internal
// trigger once the board's buffer holds its first part and kept full by WFM_Check.
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "board/timebases.h"
#include "comedi/comedi_driver.h"
#include "comedi/comedi_status.h"

namespace kx::comedi {

namespace {

// The one output group there is: WFM_ClockRate and WFM_Group_Control answer any other number with
// kBadGroup.
constexpr int16_t kGroup = 1;
constexpr int16_t kStart = 1;
constexpr int16_t kEnd = 0;

}  // namespace

int16_t ComediDriver::WFM_Load(int16_t device, int16_t channelCount,
                               std::span<const int16_t> channels, std::span<const int16_t> raw,
                               int32_t count, int32_t iterations, int16_t mode) {
  int16_t s = 0;
  ComediBoard* b = board(device, s);
  if (!b) return s;
  if (!b->ao.present()) return status::kNoOutputs;
  if (channelCount != 1 || channels.empty()) return board::status::kBadChannel;
  if (channels[0] < 0 || channels[0] >= b->ao.channels) return board::status::kBadChannel;
  if (count < 1 || static_cast<size_t>(count) > raw.size() || iterations < 0)
    return board::status::kBadCount;
  if (mode != 0) return board::status::kBadMode;
  if (b->output) return board::status::kRunning;
  b->waveform = Waveform{channels[0], raw.first(static_cast<size_t>(count)), iterations};
  return 0;
}

int16_t ComediDriver::WFM_ClockRate(int16_t device, int16_t group, int16_t clock, int16_t timebase,
                                    int32_t updateInterval, int16_t mode) {
  int16_t s = 0;
  ComediBoard* b = board(device, s);
  if (!b) return s;
  if (group != kGroup) return board::status::kBadGroup;
  if (clock != 0 || mode != 0) return board::status::kBadMode;
  const auto period = board::ClockPeriod(timebase, updateInterval);
  if (!period) return noClock();
  refusedRate_.reset();
  if (*period > int64_t{0xFFFFFFFF}) return board::status::kBadTimebase;
  b->updateNs = *period;
  return 0;
}

int16_t ComediDriver::WFM_Group_Control(int16_t device, int16_t group, int16_t operation) {
  int16_t s = 0;
  ComediBoard* b = board(device, s);
  if (!b) return s;
  if (group != kGroup) return board::status::kBadGroup;
  const unsigned sub = static_cast<unsigned>(b->ao.index);
  if (operation == kEnd) {
    if (!b->output) return 0;
    b->output.reset();
    if (api_.cancel(b->dev, sub) < 0) return failed(*b);
    return 0;
  }
  if (operation != kStart) return board::status::kBadGroup;
  if (!b->waveform) return board::status::kNoWaveform;
  if (!b->updateNs) return board::status::kNoClock;
  if (b->output) return board::status::kRunning;
  if (b->ao.maxdata > 0xFFFF) return status::kRefused;
  const Waveform& w = *b->waveform;
  unsigned range = 0;
  if ((s = outputRange(*b, w.channel, range)) != 0) return s;
  const uint64_t points = static_cast<uint64_t>(w.raw.size()) * static_cast<uint64_t>(w.iterations);
  if (points > std::numeric_limits<unsigned>::max()) return board::status::kBadCount;

  unsigned chanlist[] = {CR_PACK(w.channel, range, AREF_GROUND)};
  comedi_cmd cmd{};
  cmd.subdev = sub;
  cmd.flags = CMDF_WRITE;
  cmd.start_src = TRIG_INT;
  cmd.scan_begin_src = TRIG_TIMER;
  cmd.scan_begin_arg = static_cast<unsigned>(*b->updateNs);
  cmd.convert_src = TRIG_NOW;
  cmd.scan_end_src = TRIG_COUNT;
  cmd.scan_end_arg = 1;
  cmd.stop_src = w.iterations == 0 ? TRIG_NONE : TRIG_COUNT;
  cmd.stop_arg = static_cast<unsigned>(points);
  cmd.chanlist = chanlist;
  cmd.chanlist_len = 1;
  if ((s = tested(*b, cmd)) != 0) return s;
  if (api_.command(b->dev, &cmd) < 0) return failed(*b);
  b->output = Output{points * b->ao.sampleBytes(), 0};
  // The board starts playing once the first part is in its buffer.
  if ((s = topUp(*b)) == 0 && api_.internalTrigger(b->dev, sub, 0) < 0) s = failed(*b);
  if (s != 0) {
    b->output.reset();
    api_.cancel(b->dev, sub);
  }
  return s;
}

// Writes as many bytes as the board's buffer has room for, going on from writtenBytes and wrapping
// round the waveform. Both b.output and b.waveform must be set. It runs once at the start and then
// once per WFM_Check of a running output, so the host has to check often enough that the buffer
// does not run empty.
int16_t ComediDriver::topUp(ComediBoard& b) {
  Output& o = *b.output;
  const unsigned sub = static_cast<unsigned>(b.ao.index);
  const int size = api_.bufferSize(b.dev, sub);
  if (size < 0) return failed(b);
  const int held = api_.bufferContents(b.dev, sub);
  if (held < 0) return failed(b);
  uint64_t room = static_cast<uint64_t>(std::max(size - held, 0));
  // A finite output is not written past its end: with 10000 bytes in total, 9000 written and 4096
  // free, only 1000 go out.
  if (o.totalBytes != 0) room = std::min(room, o.totalBytes - o.writtenBytes);
  if (room == 0) return 0;
  const size_t width = b.ao.sampleBytes();
  const std::span<const int16_t> wave = b.waveform->raw;
  const int64_t half = b.ao.half();
  // The bytes from the written position on, starting inside a sample if a write stopped
  // there.
  const uint64_t first = o.writtenBytes / width;
  const size_t skip = static_cast<size_t>(o.writtenBytes % width);
  // Rounds up to whole samples around the wanted bytes. With 2-byte samples, 7 bytes written and
  // room for 5, first is 3, skip is 1 and samples is 3: six bytes are built and the last five
  // written.
  const size_t samples = static_cast<size_t>((room + skip + width - 1) / width);
  std::vector<unsigned char> bytes(samples * width);
  for (size_t i = 0; i < samples; ++i) {
    // Adding half turns a signed sample into the board's unsigned code, the reverse of WFM_Scale.
    // With a half of 32768, -32768 becomes 0 and 32767 becomes 65535.
    const lsampl_t code =
        static_cast<lsampl_t>(wave[static_cast<size_t>((first + i) % wave.size())] + half);
    if (width == sizeof(sampl_t)) {
      const sampl_t narrow = static_cast<sampl_t>(code);
      std::memcpy(bytes.data() + i * width, &narrow, width);
    } else {
      std::memcpy(bytes.data() + i * width, &code, width);
    }
  }
  const ssize_t n = api_.write(b.dev, bytes.data() + skip, static_cast<size_t>(room));
  if (n < 0) return failed(b);
  // A write may take fewer bytes than offered; counting what it took lets the next call resume at
  // that byte.
  o.writtenBytes += static_cast<uint64_t>(n);
  return 0;
}

int16_t ComediDriver::WFM_Check(int16_t device, int16_t channel, int16_t& stopped,
                                int32_t& iterations, int32_t& points) {
  int16_t s = 0;
  ComediBoard* b = board(device, s);
  if (!b) return s;
  if (!b->output) return board::status::kNotStarted;
  if (!b->waveform || channel != b->waveform->channel) return board::status::kBadChannel;
  const unsigned sub = static_cast<unsigned>(b->ao.index);
  const int flags = api_.subdeviceFlags(b->dev, sub);
  if (flags < 0) return failed(*b);
  bool running = (flags & SDF_RUNNING) != 0;
  uint64_t held = 0;
  if (running) {
    // An output that ends lets go of its buffer, whose calls then fail: what counts is
    // whether it ended meanwhile.
    s = topUp(*b);
    const int contents = s == 0 ? api_.bufferContents(b->dev, sub) : 0;
    if (s == 0 && contents < 0) s = failed(*b);
    if (s != 0) {
      const int now = api_.subdeviceFlags(b->dev, sub);
      if (now < 0 || (now & SDF_RUNNING)) return s;
      running = false;
    }
    held = running ? static_cast<uint64_t>(contents) : 0;
  }
  const Output& o = *b->output;
  const size_t width = b->ao.sampleBytes();
  const uint64_t played = (o.writtenBytes - std::min(o.writtenBytes, held)) / width;
  const uint64_t wave = b->waveform->raw.size();
  points = static_cast<int32_t>(std::min<uint64_t>(played, std::numeric_limits<int32_t>::max()));
  iterations = static_cast<int32_t>(played / wave);
  const bool finished = o.totalBytes != 0 && o.writtenBytes == o.totalBytes;
  stopped = running ? 0 : 1;
  if (stopped && !finished) return status::kUnderrun;
  return 0;
}

}  // namespace kx::comedi
