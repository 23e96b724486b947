/*
 * Decides, call by call, whether a driver function must fail. Set stores a checked rule under the
 * function's name, and Next counts a call against that rule and returns its status or 0.
 */
#include "script/scripted_failures.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "driver_interface/driver_operations.h"

namespace kx {

bool ScriptedFailures::IsFunction(std::string_view function) {
  return std::find(std::begin(kDriverOperationNames), std::end(kDriverOperationNames), function) !=
         std::end(kDriverOperationNames);
}

void ScriptedFailures::Set(std::string_view function, int16_t status, int32_t skip,
                           std::optional<int32_t> count) {
  if (!IsFunction(function)) {
    throw std::invalid_argument("unknown driver function \"" + std::string(function) + "\"");
  }
  if (skip < 0) throw std::invalid_argument("the number of calls to skip must not be negative");
  if (count && *count < 0) {
    throw std::invalid_argument("the number of calls to fail must not be negative");
  }
  // The new Rule has seen no calls, so replacing a rule restarts its count.
  rules_.insert_or_assign(std::string(function), Rule{status, skip, count});
}

int16_t ScriptedFailures::Next(std::string_view function) {
  auto it = rules_.find(function);
  if (it == rules_.end()) return 0;
  Rule& rule = it->second;
  const int64_t call = rule.seen++;
  if (call < rule.skip) return 0;
  // With skip 2 and count 3, calls 0 and 1 pass, 2 to 4 fail and later ones pass; the 64-bit sum
  // cannot overflow.
  if (rule.count && call >= int64_t{rule.skip} + *rule.count) return 0;
  return rule.status;
}

}  // namespace kx
