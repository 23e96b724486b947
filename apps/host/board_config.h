#pragma once

#include <optional>
#include <string>

namespace kx::host {

// The simulated board's configuration file, by the rule that the driver library reads it
// with (library/library_board.h), so that every host measures the same boards: the file
// named by KESTRIX_SIM_CONFIG, which must be there; else the per-user file, whether or not
// it is there yet.
struct BoardConfigFile {
  std::string path;    // "" when there is no configuration directory
  bool named = false;  // the user named it: a host asks before rewriting it
};
BoardConfigFile ChosenBoardConfig();

}  // namespace kx::host
