#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace kx::comedi {

// What the driver library's configuration says about real boards.
struct ComediConfig {
  // The analog reference of every input (AREF_DIFF, AREF_GROUND or AREF_COMMON); nothing:
  // differential where the board has it, referenced single-ended otherwise.
  std::optional<unsigned> aref;
  // Catalog type codes for boards by their Comedi name (lower case), for a board whose
  // Comedi driver names it in a way the built-in table does not know.
  std::map<std::string, int32_t> boardTypes;
  // Device number n is the file PREFIX(n - 1).
  std::string devicePrefix = "/dev/comedi";
};

class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The settings of a configuration whose "backend" is "comedi": "inputMode" ("diff", "rse"
// or "nrse") and "boards" (an object from a Comedi board name to a catalog name). `name`
// stands for the file in messages. Throws ConfigError naming every wrong entry.
ComediConfig ParseComediConfig(const nlohmann::json& settings, const std::string& name);

}  // namespace kx::comedi
