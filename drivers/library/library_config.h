#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "comedi/comedi_config.h"
#include "sim/sim_config.h"

namespace kx::library {

// The most that a configuration file may hold. A configuration of sixteen boards with
// every input set takes a few kilobytes; a file much larger is not one, and reading it
// whole would cost the host its memory.
inline constexpr size_t kMostConfigBytes = size_t{1} << 20;

// What the driver library's configuration file says: the backend it names and that
// backend's settings.
struct LibraryConfig {
  std::string backend = "sim";
  std::optional<sim::SimConfig> sim;           // backend "sim"
  std::optional<comedi::ComediConfig> comedi;  // backend "comedi"
};

// Reads the configuration FILE: a regular file (a pipe or a device named by mistake would
// hold the host up) of at most kMostConfigBytes, parsed whole as JSON with no key given
// twice in one object, then checked by its backend. Nothing of a file with any fault is
// used. Throws sim::ConfigError for a file that the simulated board refuses and
// comedi::ConfigError for any other fault, each naming the file and, where there is
// one, the entry; std::bad_alloc when memory runs out; nothing else.
LibraryConfig ReadLibraryConfig(const std::string& file);

// The same for a text already read; `file` stands for the file in messages.
LibraryConfig ParseLibraryConfig(const std::string& text, const std::string& file);

}  // namespace kx::library
