// The yardstick of `kestrix acquire` to a CSV file: the same acquisition on the same
// driver, then the table formatted with std::to_chars straight from the records' arrays
// and written in 1 MB blocks, with nothing else in between. Its bytes are those of
// kestrix's table, which the benchmark script checks.
//   acquire_csv_anchor DRIVER CHANNELS SAMPLES RATE OUT.csv
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_control.h"
#include "devices/records.h"
#include "host/late_bound.h"

namespace {

constexpr size_t kBlock = size_t{1} << 20;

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

void Write(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) std::exit(1);
    data += n;
    size -= static_cast<size_t>(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: acquire_csv_anchor DRIVER CHANNELS SAMPLES RATE OUT.csv\n";
    return 2;
  }
  using namespace kx;
  cli::CliControl c(argv[1], std::cerr);
  c.restore(std::nullopt);
  for (const std::string& s :
       {std::string("IOType=1"), "ChannelString=0:" + std::to_string(std::atoi(argv[2]) - 1),
        std::string("NumSamples=") + argv[3], std::string("Rate=") + argv[4]})
    c.set(s);
  host::Call(c.control(), "Acquire");

  const std::shared_ptr<Collection> records = c.control().Channels();
  std::vector<const DoubleBuffer*> columns;
  std::string header = "time";
  for (int32_t i = 1; i <= records->Count(); ++i) {
    const auto record = ObjectAs<KestrixDAQChannel>(records->At(i));
    columns.push_back(&record->Data.get<DoubleArray>()->items);
    header += ",ch" + std::to_string(*record->Number.get<int16_t>());
  }
  const double deltaT = *ObjectAs<KestrixDAQChannel>(records->At(1))->DeltaT.get<double>();
  const int fd = ::open(argv[5], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return 1;
  header += '\n';
  Write(fd, header.data(), header.size());
  std::vector<char> block(kBlock + 64 * (columns.size() + 1));
  char* p = block.data();
  const size_t k = columns.size();
  for (size_t r = 0; r < columns[0]->size(); ++r) {
    p = Number(static_cast<double>(r * k) * deltaT, p);
    for (const DoubleBuffer* column : columns) {
      *p++ = ',';
      p = Number((*column)[r], p);
    }
    *p++ = '\n';
    if (static_cast<size_t>(p - block.data()) >= kBlock) {
      Write(fd, block.data(), static_cast<size_t>(p - block.data()));
      p = block.data();
    }
  }
  Write(fd, block.data(), static_cast<size_t>(p - block.data()));
  return ::close(fd) == 0 ? 0 : 1;
}
