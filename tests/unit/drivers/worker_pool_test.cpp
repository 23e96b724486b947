#include "driver_interface/worker_pool.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace kx {
namespace {

// Callers on four threads at once, each piece of theirs asking for pieces of its own:
// every piece of every call runs exactly once, and each call returns only when its
// pieces are done.
TEST(WorkerPool, EveryPieceOfConcurrentAndNestedCallsRunsOnce) {
  constexpr size_t kCallers = 4, kPieces = 24, kInner = 5;
  std::vector<std::atomic<int>> ran(kCallers * kPieces * kInner);
  std::vector<std::thread> callers;
  for (size_t c = 0; c < kCallers; ++c) {
    callers.emplace_back([&ran, c] {
      RunPieces(kPieces, [&ran, c](size_t p) {
        std::atomic<int> inside{0};
        RunPieces(kInner, [&](size_t q) {
          ++ran[(c * kPieces + p) * kInner + q];
          ++inside;
        });
        EXPECT_EQ(inside, static_cast<int>(kInner));
      });
    });
  }
  for (std::thread& caller : callers) caller.join();
  for (size_t i = 0; i < ran.size(); ++i) ASSERT_EQ(ran[i], 1) << i;
}

// A child made by fork() while the parent's workers exist has none of them: its calls
// still complete, on a pool of its own, and it exits. The alarm ends a child that hangs.
TEST(WorkerPool, AForkedChildCompletesItsCalls) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "ThreadSanitizer does not follow threads started after a threaded fork";
#endif
  RunPieces(8, [](size_t) {});
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(20);
    std::atomic<size_t> sum{0};
    RunPieces(8, [&sum](size_t p) { sum += p + 1; });
    _exit(sum == 36 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace kx
