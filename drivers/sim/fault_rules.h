#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sim/sim_config.h"

namespace kx::sim {

// The faults of a configuration. Each rule counts the calls of its operation from the
// first: the first `after` pass, the next `count` (all when none is given) fail. An
// operation may have several rules; a call fails with the status of the first rule, in
// the configuration's order, that covers it.
class FaultRules {
 public:
  explicit FaultRules(const std::vector<FaultConfig>& faults);

  // Counts one call of `operation` and returns the status it must fail with, or 0.
  int16_t Next(std::string_view operation);

 private:
  struct Operation {
    std::vector<FaultConfig> rules;
    int64_t seen = 0;
  };
  std::map<std::string, Operation, std::less<>> operations_;
};

}  // namespace kx::sim
