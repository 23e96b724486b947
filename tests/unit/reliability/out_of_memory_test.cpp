// Waveform buffers that memory cannot hold end the run with "Out of memory" before any
// driver call, and the control goes on working. Some sizes are refused by their count
// alone; the others only fail where memory runs out, so those run in a child process
// whose address space is limited, away from the rest of the suite.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "automation/error.h"
#include "core/analog_io.h"
#include "devices/records.h"
#include "logged_host.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KX_SHADOW_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KX_SHADOW_SANITIZER 1
#endif
#endif

namespace kx::test {
namespace {

struct Board {
  LoggedSite site;
  std::shared_ptr<AnalogIO> control;
  bool generation = false;
  Board() {
    site.script.board(1, 25);
    control = AnalogIO::Create(site);
    control->SetActiveDevice(Variant(int32_t{1}));
    control->SetIOType(Variant(int32_t{1}));
    control->SetRate(Variant(1000.0));
    site.log.clear();
  }
  std::string status() { return control->faceForm().get("lblStatus").caption(); }

  // Runs, expecting "Out of memory" before any driver call; then a small run works.
  ::testing::AssertionResult RefusedThenUsable() {
    try {
      control->Acquire();
      return ::testing::AssertionFailure() << "the run did not fail";
    } catch (const AutomationError& e) {
      if (e.number() != err::OutOfMemory || !e.description().starts_with("Out of memory")) {
        return ::testing::AssertionFailure() << "error " << e.number() << ": " << e.description();
      }
    }
    if (!site.log.empty()) return ::testing::AssertionFailure() << "driver called: " << site.log[0];
    if (!FaceRestored(*control)) return ::testing::AssertionFailure() << "face left changed";
    control->SetNumSamples(Variant(int32_t{4}));
    control->SetChannelString(Variant("0"));
    if (generation) {
      ObjectAs<KestrixDAQChannel>(control->Channels()->At(1))->Data =
          Variant(DoubleArray{0, {1.0, 2.0}});
    }
    control->Acquire();
    if (status() != "Data transfer sucessful") {
      return ::testing::AssertionFailure() << "the next run ended with \"" << status() << "\"";
    }
    return ::testing::AssertionSuccess();
  }
};

TEST(OutOfMemory, AScanBeyondThirtyTwoBitsIsRefusedByItsCount) {
  Board b;
  b.control->SetNumSamples(Variant(int32_t{2000000000}));
  b.control->SetChannelString(Variant("0:15"));
  EXPECT_TRUE(b.RefusedThenUsable());
}

// A host that says how much memory is left gets runs that need more refused before any
// page is touched, whatever the system would let the process map; a run that fits goes.
TEST(OutOfMemory, ARunBeyondTheMemoryTheHostSaysIsLeftIsRefused) {
  struct Case {
    const char* channels;
    int32_t samples;
  };
  for (const Case c : {Case{"0", 2'000'000}, Case{"0:3", 1'000'000}, Case{"0:63", 40'000}}) {
    Board b;
    b.site.memoryLeft = uint64_t{16} << 20;
    b.control->SetNumSamples(Variant(c.samples));
    b.control->SetChannelString(Variant(c.channels));
    EXPECT_TRUE(b.RefusedThenUsable()) << c.channels << " x " << c.samples;
  }
}

// The bytes of address space the process uses now.
size_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0;
  statm >> pages;
  return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// In the child: limits its address space to what it uses now and `room` more, runs the
// body and says what went wrong; the exit code is 0 when the body passed.
template <class Body>
int LimitedRun(size_t room, Body& body) {
  const rlim_t limit = AddressSpaceInUse() + room;
  const rlimit rl{limit, limit};
  if (setrlimit(RLIMIT_AS, &rl) != 0) return 3;
  const ::testing::AssertionResult r = body();
  if (!r) std::fprintf(stderr, "%s\n", r.message());
  return r ? 0 : 1;
}

// Runs `body` in a child process whose address space may grow by `room` bytes.
template <class Body>
void WithLimitedAddressSpace([[maybe_unused]] size_t room, [[maybe_unused]] Body body) {
#ifdef KX_SHADOW_SANITIZER
  GTEST_SKIP() << "AddressSanitizer and ThreadSanitizer reserve terabytes of shadow address "
                  "space when the process starts, so no address-space limit can be set below "
                  "what they hold";
#else
  EXPECT_EXIT(std::_Exit(LimitedRun(room, body)), ::testing::ExitedWithCode(0), "");
#endif
}

constexpr size_t kMiB = size_t{1} << 20;

TEST(OutOfMemory, OneChannelOfTwoBillionSamplesUnderALimitedAddressSpace) {
  WithLimitedAddressSpace(256 * kMiB, [] {
    Board b;
    b.control->SetNumSamples(Variant(int32_t{2000000000}));
    b.control->SetChannelString(Variant("0"));
    return b.RefusedThenUsable();
  });
}

TEST(OutOfMemory, AScanOfSixteenChannelsUnderALimitedAddressSpace) {
  WithLimitedAddressSpace(256 * kMiB, [] {
    Board b;
    b.control->SetNumSamples(Variant(int32_t{100000000}));
    b.control->SetChannelString(Variant("0:15"));
    return b.RefusedThenUsable();
  });
}

// The host could build the array, but the run cannot copy and scale it.
TEST(OutOfMemory, AGenerationArrayTooLargeToCopyUnderALimitedAddressSpace) {
  constexpr size_t kElements = 64 * kMiB;  // 512 MiB of doubles
  WithLimitedAddressSpace(700 * kMiB, [] {
    Board b;
    b.control->SetIOFunction(Variant(int32_t{1}));
    b.generation = true;
    b.control->SetChannelString(Variant("0"));
    ObjectAs<KestrixDAQChannel>(b.control->Channels()->At(1))->Data =
        Variant(DoubleArray{0, std::vector<double>(kElements, 0.5)});
    b.site.log.clear();
    return b.RefusedThenUsable();
  });
}

}  // namespace
}  // namespace kx::test
