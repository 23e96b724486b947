#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kx {

// The failures a script has asked for, one rule per driver function. A rule counts the
// calls of its function from the moment it is set: the first `skip` calls pass, the
// next `count` calls (all of them when no count is given) fail with the rule's status.
class ScriptedFailures {
 public:
  // Sets the rule for `function`, replacing an earlier one. Throws std::invalid_argument
  // for a name that is not a driver function or for a negative skip or count.
  void Set(std::string_view function, int16_t status, int32_t skip, std::optional<int32_t> count);

  // Counts one call of `function` and returns the status it must fail with, or 0 when
  // it goes through.
  int16_t Next(std::string_view function);

  // Whether `function` names an operation of the driver interface.
  static bool IsFunction(std::string_view function);

 private:
  struct Rule {
    int16_t status;
    int32_t skip;
    std::optional<int32_t> count;
    int64_t seen = 0;
  };
  std::map<std::string, Rule, std::less<>> rules_;
};

}  // namespace kx
