#pragma once

#include <stdexcept>
#include <string>

#include "sim/sim_config.h"

namespace kx::sim {

// A configuration file that cannot be used. The message names the file, then each entry
// that is wrong and what is wrong with it.
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads and checks a whole configuration file; nothing of a file with any fault is used.
// Throws ConfigError.
SimConfig ReadConfigFile(const std::string& path);

// The same for a text already read; `name` stands for the file in messages.
SimConfig ParseConfig(const std::string& text, const std::string& name);

}  // namespace kx::sim
