#pragma once

#include <cerrno>
#include <cstring>
#include <map>
#include <string>

#include "comedi/comedi_api.h"

namespace kx::test {

// A stand-in for the comedilib calls of the backend, to make each of them fail in turn.
// It answers like the kernel's test board in shape (8 inputs and 2 outputs of 16 bits,
// ranges of +-10 V and +-5 V, 2-byte samples) but its inputs read 0 V: what a board
// really delivers is tested against the kernel's own driver (with `ramp`, sample n of a
// run reads code 0x8000 + n % 1000, to follow the samples' order). The `failOn`-th call
// to `failing` fails with `failure`; with `vanish` the device is gone from then on. An
// endless input command stops as on a buffer overflow once `overflowAfter` bytes are read.
class FailingComedi : public comedi::ComediApi {
 public:
  std::string failing;
  int failOn = 0;
  int failure = EIO;
  bool vanish = false;
  bool ramp = false;
  int64_t overflowAfter = -1;

  std::map<std::string, int> calls;  // how often each call was made
  int running = 0;                   // commands started and not cancelled
  comedi_cmd started{};              // the last command started (its chanlist not kept)

  comedi_t* open(const char*) override {
    if (fails("open")) return nullptr;
    return reinterpret_cast<comedi_t*>(&board_);
  }
  int close(comedi_t*) override { return fails("close") ? -1 : 0; }
  const char* boardName(comedi_t*) override { return fails("boardName") ? nullptr : "comedi_test"; }
  int findSubdevice(comedi_t*, int type) override {
    if (fails("findSubdevice")) return -1;
    return type == COMEDI_SUBD_AI ? 0 : type == COMEDI_SUBD_AO ? 1 : -1;
  }
  int subdeviceFlags(comedi_t*, unsigned sub) override {
    if (fails("subdeviceFlags")) return -1;
    const bool busy = sub == 0 ? inputBytes_ > 0 && !overflowed_ : outputBytes_ > outputWritten_;
    return SDF_GROUND | (busy ? SDF_RUNNING : 0);
  }
  int channels(comedi_t*, unsigned sub) override {
    return fails("channels") ? -1 : sub == 0 ? 8 : 2;
  }
  lsampl_t maxdata(comedi_t*, unsigned, unsigned) override { return fails("maxdata") ? 0 : 0xFFFF; }
  int findRange(comedi_t*, unsigned, unsigned, double min, double max) override {
    if (fails("findRange")) return -1;
    if (min >= -5.0 && max <= 5.0) return 1;
    return min >= -10.0 && max <= 10.0 ? 0 : -1;
  }
  comedi_range* range(comedi_t*, unsigned, unsigned, unsigned r) override {
    return fails("range") ? nullptr : &ranges_[r % 2];
  }
  int dataRead(comedi_t*, unsigned, unsigned, unsigned, unsigned, lsampl_t* data) override {
    if (fails("dataRead")) return -1;
    *data = 0x8000;
    return 1;
  }
  int dataWrite(comedi_t*, unsigned, unsigned, unsigned, unsigned, lsampl_t) override {
    return fails("dataWrite") ? -1 : 1;
  }
  int commandTest(comedi_t*, comedi_cmd*) override { return fails("commandTest") ? -1 : 0; }
  int command(comedi_t*, comedi_cmd* cmd) override {
    if (fails("command")) return -1;
    ++running;
    started = *cmd;
    started.chanlist = nullptr;
    const uint64_t bytes = uint64_t{cmd->stop_arg} * cmd->scan_end_arg * sizeof(sampl_t);
    if (cmd->subdev == 0) {
      inputBytes_ = cmd->stop_src == TRIG_NONE ? UINT64_MAX : bytes;
      readBytes_ = 0;
      overflowed_ = false;
    } else {
      outputBytes_ = cmd->stop_src == TRIG_NONE ? UINT64_MAX : bytes;
      outputWritten_ = 0;
    }
    return 0;
  }
  int cancel(comedi_t*, unsigned sub) override {
    if (fails("cancel")) return -1;
    --running;
    (sub == 0 ? inputBytes_ : outputBytes_) = 0;
    return 0;
  }
  int internalTrigger(comedi_t*, unsigned, unsigned) override {
    return fails("internalTrigger") ? -1 : 1;
  }
  int bufferSize(comedi_t*, unsigned) override { return fails("bufferSize") ? -1 : 65536; }
  int bufferContents(comedi_t*, unsigned sub) override {
    if (fails("bufferContents")) return -1;
    if (sub != 0 || overflowed_) return 0;
    return static_cast<int>(std::min<uint64_t>(inputBytes_, 4096));
  }
  ssize_t read(comedi_t*, void* bytes, size_t size) override {
    if (fails("read")) return -1;
    if (overflowed_) {
      lastError_ = EPIPE;
      return -1;
    }
    uint64_t n = std::min<uint64_t>(size, inputBytes_);
    if (overflowAfter >= 0) n = std::min<uint64_t>(n, uint64_t(overflowAfter) - readBytes_);
    for (size_t i = 0; i < n; ++i) {
      const uint64_t at = readBytes_ + i;
      const unsigned code = 0x8000 + (ramp ? static_cast<unsigned>(at / 2 % 1000) : 0);
      static_cast<unsigned char*>(bytes)[i] = static_cast<unsigned char>(at % 2 ? code >> 8 : code);
    }
    inputBytes_ -= n;
    readBytes_ += n;
    if (overflowAfter >= 0 && readBytes_ >= uint64_t(overflowAfter)) overflowed_ = true;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(comedi_t*, const void*, size_t size) override {
    if (fails("write")) return -1;
    outputWritten_ += size;
    return static_cast<ssize_t>(size);
  }
  int error() override { return lastError_; }

 private:
  bool fails(const char* name) {
    const int n = ++calls[name];
    if (gone_ || (failing == name && n == failOn)) {
      gone_ = gone_ || vanish;
      lastError_ = gone_ ? (std::strcmp(name, "open") == 0 ? ENOENT : ENODEV) : failure;
      return true;
    }
    return false;
  }

  int board_ = 0;
  bool gone_ = false;
  int lastError_ = 0;
  uint64_t inputBytes_ = 0;
  uint64_t readBytes_ = 0;
  bool overflowed_ = false;
  uint64_t outputBytes_ = 0;
  uint64_t outputWritten_ = 0;
  comedi_range ranges_[2] = {{-10.0, 10.0, UNIT_volt}, {-5.0, 5.0, UNIT_volt}};
};

}  // namespace kx::test
