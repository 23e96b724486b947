/*
 * Groups the rules by operation, then matches each call's number against them.
 */
#include "sim/fault_rules.h"

namespace kx::sim {

FaultRules::FaultRules(const std::vector<FaultConfig>& faults) {
  for (const FaultConfig& f : faults) operations_[f.operation].rules.push_back(f);
}

int16_t FaultRules::Next(std::string_view operation) {
  const auto it = operations_.find(operation);
  if (it == operations_.end()) return 0;
  // Calls count from 0: with after 2 and count 3, calls 2, 3 and 4 fail.
  const int64_t call = it->second.seen++;
  for (const FaultConfig& rule : it->second.rules) {
    if (call < rule.after) continue;
    if (rule.count && call >= int64_t{rule.after} + *rule.count) continue;
    return rule.status;
  }
  return 0;
}

}  // namespace kx::sim
