#include "driver_interface/worker_pool.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kx {

namespace {

// One call's pieces: each is claimed once, by whichever thread asks first.
struct Batch {
  Batch(const std::function<void(size_t)>& work, size_t count) : piece(work), pieces(count) {}

  void runClaimed() noexcept {
    for (size_t p = next.fetch_add(1); p < pieces; p = next.fetch_add(1)) piece(p);
  }

  const std::function<void(size_t)>& piece;
  const size_t pieces;
  std::atomic<size_t> next{0};
  size_t helping = 0;  // workers inside runClaimed, under the pool's mutex
  std::condition_variable finished;
};

class WorkerPool {
 public:
  explicit WorkerPool(WorkerPool* parent) : inherited(parent) {}
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  ~WorkerPool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  // The caller claims pieces as the workers do, so that it never waits on a piece that
  // nobody has begun; it waits only for the workers still inside one of its pieces.
  void run(size_t pieces, const std::function<void(size_t)>& piece) {
    Batch batch(piece, pieces);
    offer(batch, pieces - 1);
    batch.runClaimed();
    std::unique_lock lock(mutex_);
    std::erase(waiting_, &batch);
    batch.finished.wait(lock, [&batch] { return batch.helping == 0; });
  }

  const pid_t owner = getpid();
  // A parent's pool, left as it was at fork(): its workers are not in this process, so it
  // can be neither used nor joined; held here so that it stays reachable.
  WorkerPool* const inherited;

 private:
  void offer(Batch& batch, size_t helpers) {
    {
      std::lock_guard lock(mutex_);
      const size_t wanted = std::min(helpers, kMostWorkThreads - 1);
      try {
        while (workers_.size() < wanted) workers_.emplace_back([this] { work(); });
      } catch (const std::system_error&) {
        // Fewer workers: the caller runs what they cannot.
      }
      waiting_.insert(waiting_.end(), std::min(helpers, workers_.size()), &batch);
    }
    wake_.notify_all();
  }

  void work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      Batch* batch = waiting_.front();
      waiting_.pop_front();
      ++batch->helping;
      lock.unlock();
      batch->runClaimed();
      lock.lock();
      if (--batch->helping == 0) batch->finished.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Batch*> waiting_;  // one entry per worker a batch asks for
  std::vector<std::thread> workers_;
  bool stopping_ = false;
};

std::atomic<WorkerPool*> current{nullptr};
std::atomic<bool> unloaded{false};

// Joins the workers before the code they run goes: at exit, and when a shared library
// that links this is closed. Work asked for later runs on its caller.
struct Unload {
  ~Unload() {
    unloaded = true;
    WorkerPool* pool = current.exchange(nullptr);
    if (pool != nullptr && pool->owner == getpid()) delete pool;
  }
} unload;

WorkerPool& Pool() {
  WorkerPool* pool = current.load();
  if (pool != nullptr && pool->owner == getpid()) return *pool;
  auto* fresh = new WorkerPool(pool);
  if (current.compare_exchange_strong(pool, fresh)) return *fresh;
  delete fresh;  // another thread of this process made one first
  return *pool;
}

}  // namespace

size_t CoresAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return static_cast<size_t>(std::max(CPU_COUNT(&set), 1));
}

size_t WorkThreads(size_t count, size_t perThread) {
  return std::clamp(std::min(count / std::max<size_t>(perThread, 1), CoresAvailable()), size_t{1},
                    kMostWorkThreads);
}

void RunPieces(size_t pieces, const std::function<void(size_t piece)>& piece) {
  if (pieces <= 1 || unloaded) {
    for (size_t p = 0; p < pieces; ++p) piece(p);
    return;
  }
  Pool().run(pieces, piece);
}

}  // namespace kx
