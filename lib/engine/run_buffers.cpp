#include "engine/run_buffers.h"

#include <sys/mman.h>

#include <new>
#include <string>

#include "automation/error.h"
#include "engine/engine_context.h"

namespace kx {

namespace {

constexpr size_t kPage = 4096;
constexpr size_t kLargePage = size_t{2} << 20;
// Mappings of at least one large page are placed and sized for large pages; smaller ones
// would only waste the rest of one.
constexpr size_t kLargePagesFrom = kLargePage;

size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

size_t VoltsBytes(size_t channels, size_t perChannel) {
  return RoundUp(channels * perChannel * sizeof(double), kPage);
}

std::string MiB(uint64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB"; }

// Anonymous memory of `bytes`, on a large-page boundary when it is large: mapped with one
// large page to spare, whose unused head and tail go back at once.
std::byte* MapFresh(size_t bytes) {
  const size_t slack = bytes >= kLargePagesFrom ? kLargePage : 0;
  void* p =
      mmap(nullptr, bytes + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED)
    Raise(err::OutOfMemory,
          "Out of memory: the system refused " + MiB(bytes) + " for the acquisition's buffers");
  auto* base = static_cast<std::byte*>(p);
  if (slack == 0) return base;
  const auto address = reinterpret_cast<uintptr_t>(base);
  const size_t head = RoundUp(address, kLargePage) - address;
  if (head > 0) munmap(base, head);
  if (slack - head > 0) munmap(base + head + bytes, slack - head);
  std::byte* aligned = base + head;
  // A hint the system may ignore: large pages cost a fraction of small ones to bring in.
  madvise(aligned, bytes, MADV_HUGEPAGE);
  return aligned;
}

// The channels' part of the mapping, given back when the last channel's volts go.
struct VoltsPages {
  VoltsPages(std::byte* mapped, size_t size) : base(mapped), bytes(size) {}
  VoltsPages(const VoltsPages&) = delete;
  VoltsPages& operator=(const VoltsPages&) = delete;
  ~VoltsPages() { munmap(base, bytes); }

  std::byte* base;
  size_t bytes;
};

}  // namespace

uint64_t RunBufferBytes(size_t channels, size_t perChannel) {
  const size_t raw = channels * perChannel * sizeof(int16_t);
  const size_t bytes = VoltsBytes(channels, perChannel) + raw;
  return bytes >= kLargePagesFrom ? RoundUp(bytes, kLargePage) : RoundUp(bytes, kPage);
}

void RequireMemory(const EngineContext& ctx, uint64_t bytes) {
  const std::optional<uint64_t> available = ctx.memoryAvailable();
  if (!available || bytes <= *available) return;
  Raise(err::OutOfMemory, "Out of memory: the run's buffers need " + MiB(bytes) + ", and only " +
                              MiB(*available) + " are available; ask for fewer samples");
}

RunBuffers MapRunBuffers(const EngineContext& ctx, size_t channels, size_t perChannel) {
  const size_t bytes = RunBufferBytes(channels, perChannel);
  RequireMemory(ctx, bytes);
  std::byte* base = MapFresh(bytes);
  const size_t voltsBytes = VoltsBytes(channels, perChannel);
  std::shared_ptr<VoltsPages> pages;
  try {
    pages = std::make_shared<VoltsPages>(base, voltsBytes);
  } catch (const std::bad_alloc&) {
    munmap(base, bytes);
    Raise(err::OutOfMemory);
  }
  RunBuffers buffers;
  const size_t rawBytes = bytes - voltsBytes;
  buffers.raw.size = channels * perChannel;
  buffers.raw.data = std::shared_ptr<int16_t>(reinterpret_cast<int16_t*>(base + voltsBytes),
                                              [rawBytes](int16_t* p) { munmap(p, rawBytes); });
  auto* volts = reinterpret_cast<double*>(base);
  buffers.volts.reserve(channels);
  try {
    for (size_t c = 0; c < channels; ++c) {
      // A control block of its own per channel, so that a host's write to one channel's
      // array is not taken for a write to an array that another holds.
      std::shared_ptr<double> elements(volts + c * perChannel, [pages](double*) {});
      buffers.volts.push_back(DoubleBuffer::Adopt(std::move(elements), perChannel));
    }
  } catch (const std::bad_alloc&) {
    Raise(err::OutOfMemory);  // what was made goes back with `buffers`
  }
  buffers.pages = {base, voltsBytes + buffers.raw.size * sizeof(int16_t)};
  return buffers;
}

}  // namespace kx
