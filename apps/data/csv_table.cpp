#include "data/csv_table.h"

#include <vector>

#include "automation/convert.h"
#include "engine/sample_time.h"

namespace kx::data {

namespace {

// Rows are formatted into one buffer and handed on whenever a block is full, so that the
// table is never held whole.
class BlockBuffer {
 public:
  BlockBuffer(const ByteSink& sink, size_t rowLimit) : sink_(sink), bytes_(kBlockSize + rowLimit) {}

  // Room for one more row of at most the row limit.
  char* cursor() { return bytes_.data() + used_; }
  void advance(char* end) {
    used_ = static_cast<size_t>(end - bytes_.data());
    if (used_ >= kBlockSize) flush();
  }
  void flush() {
    if (used_ > 0) sink_(std::string_view(bytes_.data(), used_));
    used_ = 0;
  }

 private:
  const ByteSink& sink_;
  std::vector<char> bytes_;
  size_t used_ = 0;
};

void WriteHeader(const AcquisitionView& view, const ByteSink& sink) {
  std::string header = "time";
  for (const ChannelView& c : view.channels) header.append(",").append(c.name);
  header += '\n';
  sink(header);
}

}  // namespace

void WriteCsv(const AcquisitionView& view, const ByteSink& sink) {
  WriteHeader(view, sink);
  const Locale& c = Locale::C();
  const size_t channels = view.channels.size();
  BlockBuffer out(sink, (channels + 1) * (kNumberTextSize + 1) + 1);
  const size_t rows = view.rows();
  for (size_t r = 0; r < rows; ++r) {
    char* p = NumberToChars(SampleTime(r, 0, channels, view.deltaT), c, out.cursor());
    for (const ChannelView& channel : view.channels) {
      *p++ = ',';
      if (r < channel.volts.size()) p = NumberToChars(channel.volts[r], c, p);
    }
    *p++ = '\n';
    out.advance(p);
  }
  out.flush();
}

}  // namespace kx::data
