// The yardsticks of bench/record.py: the same recording of the same board (the recorder
// fills, sorts and scales the same halves), each block written by the plainest writer of
// its kind instead of the recording's file:
//   csv  the table's rows formatted with std::to_chars and written in 1 MB blocks
//   raw  each channel's float64 volts written as they are with write(2)
//   record_anchor DRIVER CHANNELS SAMPLES RATE csv|raw OUT
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_control.h"
#include "engine/recorder.h"

namespace {

constexpr size_t kBlock = size_t{1} << 20;

void Write(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) std::exit(1);
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// %.15g with a capital E and a plain 0, as the tables write numbers.
char* Number(double v, char* out) {
  if (v == 0) {
    *out = '0';
    return out + 1;
  }
  char* end = std::to_chars(out, out + 32, v, std::chars_format::general, 15).ptr;
  for (char* c = out; c != end; ++c) {
    if (*c == 'e') *c = 'E';
  }
  return end;
}

class PlainSink final : public kx::RecordingSink {
 public:
  PlainSink(int fd, bool csv) : fd_(fd), csv_(csv) {}

  void begin(const kx::RecordingLayout& layout) override {
    if (!csv_) return;
    std::string header = "time";
    for (const auto& c : layout.channels) header += ",ch" + std::to_string(c.number);
    header += '\n';
    Write(fd_, header.data(), header.size());
    block_.resize(kBlock + 32 * (layout.channels.size() + 1));
  }
  void write(const kx::RecordedBlock& block) override {
    const size_t n = block.samples();
    if (!csv_) {
      for (const auto& v : block.volts)
        Write(fd_, reinterpret_cast<const char*>(v.data()), n * sizeof(double));
      taken_ += static_cast<int64_t>(n);
      return;
    }
    const size_t k = block.volts.size();
    char* p = block_.data();
    for (size_t i = 0; i < n; ++i) {
      p = Number(static_cast<double>((static_cast<size_t>(block.first) + i) * k) * block.deltaT, p);
      for (const auto& v : block.volts) {
        *p++ = ',';
        p = Number(v[i], p);
      }
      *p++ = '\n';
      if (static_cast<size_t>(p - block_.data()) >= kBlock) {
        Write(fd_, block_.data(), static_cast<size_t>(p - block_.data()));
        p = block_.data();
      }
    }
    Write(fd_, block_.data(), static_cast<size_t>(p - block_.data()));
    taken_ += static_cast<int64_t>(n);
  }
  void finish(int64_t) override {}
  int64_t kept() const override { return taken_; }

 private:
  int fd_;
  bool csv_;
  std::vector<char> block_;
  int64_t taken_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::cerr << "usage: record_anchor DRIVER CHANNELS SAMPLES RATE csv|raw OUT\n";
    return 2;
  }
  using namespace kx;
  cli::CliControl c(argv[1], std::cerr);
  c.restore(std::nullopt);
  c.set("ChannelString=0:" + std::to_string(std::atoi(argv[2]) - 1));
  c.set(std::string("Rate=") + argv[4]);
  const int fd = ::open(argv[6], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return 1;
  PlainSink sink(fd, std::string(argv[5]) == "csv");
  const RecordingVerdict v =
      c.control().record(RecordingPlan{std::atoll(argv[3]), std::nullopt}, sink);
  if (::fsync(fd) != 0 || ::close(fd) != 0) return 1;
  return v.good ? 0 : 1;
}
