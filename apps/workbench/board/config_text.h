#pragma once

#include <string>

#include "sim/sim_config.h"

namespace kx::wb {

// A simulated board's configuration as the text of its file: each input with only the
// entries its kind of signal reads, so that reading the text back gives the same
// configuration.
std::string ConfigText(const sim::SimConfig& config);

}  // namespace kx::wb
