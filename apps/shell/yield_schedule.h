#pragma once

#include <functional>
#include <vector>

#include "toolkit/event_queue.h"

namespace kx::shell {

// The face input that `during N` queues for the Nth yield of the running operation.
//
// Yields are counted per top-level command, from 1. Queued input waits for the next
// command that yields at all (commands that do not yield leave it queued); when that
// command ends, whatever it did not reach is dropped. Input queued for the same N runs
// in the order it was queued.
class YieldSchedule {
 public:
  void add(int yield, std::function<void()> action);
  // A top-level command starts: counting restarts.
  void begin() { yields_ = 0; }
  // The running operation yields: what is due is posted to the queue, which is drained.
  void onYield(tk::EventQueue& queue);
  // A top-level command has ended.
  void end();

 private:
  struct Entry {
    int yield;
    std::function<void()> action;
  };
  std::vector<Entry> entries_;
  int yields_ = 0;
};

}  // namespace kx::shell
