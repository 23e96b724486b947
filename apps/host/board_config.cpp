#include "host/board_config.h"

#include "library/config_location.h"

namespace kx::host {

BoardConfigFile ChosenBoardConfig() {
  const std::string named = library::NamedConfigFile();
  if (!named.empty()) return {named, true};
  return {library::UserConfigFile(), false};
}

}  // namespace kx::host
