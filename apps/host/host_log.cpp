#include "host/host_log.h"

#include <iterator>

namespace kx::host {

void HostLog::add(std::string line) {
  if (first_.size() + last_.size() < kKept) {
    first_.push_back(std::move(line));
    return;
  }
  // At the bound for the first time: the second half of what is held becomes the tail.
  if (last_.empty()) {
    last_.assign(std::make_move_iterator(first_.begin() + kKept / 2),
                 std::make_move_iterator(first_.end()));
    first_.resize(kKept / 2);
  }
  last_.pop_front();
  ++dropped_;
  last_.push_back(std::move(line));
}

std::vector<std::string> HostLog::take() {
  std::vector<std::string> lines = std::exchange(first_, {});
  if (dropped_ > 0) lines.push_back("... " + std::to_string(dropped_) + " lines not kept");
  lines.insert(lines.end(), std::make_move_iterator(last_.begin()),
               std::make_move_iterator(last_.end()));
  clear();
  return lines;
}

void HostLog::clear() {
  first_.clear();
  last_.clear();
  dropped_ = 0;
}

}  // namespace kx::host
