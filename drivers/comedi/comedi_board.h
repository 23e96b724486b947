#pragma once

#include <comedilib.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kx::comedi {

// What one subdevice of a board offers, read once when the board is opened.
struct Subdevice {
  int index = -1;  // -1: the board has none
  int channels = 0;
  lsampl_t maxdata = 0;
  int flags = 0;

  bool present() const { return index >= 0; }
  // Samples in a command's buffer are 32 bits wide on some boards, 16 on most.
  size_t sampleBytes() const { return (flags & SDF_LSAMPL) ? sizeof(lsampl_t) : sizeof(sampl_t); }
  // The board's codes are offset binary; the driver interface's are signed around 0.
  lsampl_t half() const { return (maxdata + 1) / 2; }
};

// A running input command: the caller's buffer and how much of it is filled. A
// double-buffered one is an endless command that fills the buffer as a ring of two
// halves: sample s of the run goes to element s modulo its size, and only into a half
// the caller has copied out; what does not fit yet waits in the board's own buffer,
// whose overflow is the ring's overrun.
struct Acquisition {
  std::span<int16_t> raw;
  uint64_t received = 0;               // samples moved into `raw` since the start
  std::vector<unsigned char> pending;  // bytes of a sample not yet whole
  bool ring = false;
  uint64_t copied = 0;           // ring: samples copied out, whole halves
  std::optional<int16_t> ended;  // ring: the status it ended with

  size_t half() const { return raw.size() / 2; }
  // Samples that may be moved in now without overwriting any not yet copied out.
  uint64_t room() const { return (ring ? copied + raw.size() : raw.size()) - received; }
};

// A loaded waveform and, once started, the output command that plays it.
struct Waveform {
  int16_t channel = 0;
  std::span<const int16_t> raw;
  int32_t iterations = 1;  // 0: until the group is ended
};

struct Output {
  uint64_t totalBytes = 0;  // 0: endless
  uint64_t writtenBytes = 0;
};

// One board at a device number, open from its first use until it goes or the driver ends.
struct ComediBoard {
  comedi_t* dev = nullptr;
  std::string path;
  int32_t typeCode = -1;
  Subdevice ai;
  Subdevice ao;
  unsigned aref = AREF_GROUND;
  bool gone = false;  // a call found the device gone; the board is let go at the next call

  // The start trigger: DAQ_Config's hardware start, and the edge of PFI0 that
  // Select_Signal routed to it (nothing: the board's own start).
  bool hardwareStart = false;
  bool ringNext = false;  // DAQ_Ring_Config: the next start is double-buffered
  std::optional<unsigned> pfi0Edge;
  std::vector<int16_t> scanChannels;
  std::vector<int16_t> scanGains;
  std::optional<Acquisition> acquisition;

  std::optional<Waveform> waveform;
  std::optional<int64_t> updateNs;
  std::optional<Output> output;
};

}  // namespace kx::comedi
