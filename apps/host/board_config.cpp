#include "host/board_config.h"

#include <cstdlib>

#include "library/library_board.h"

namespace kx::host {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::string UserBoardConfig() {
  std::string dir = Variable("XDG_CONFIG_HOME");
  if (dir.empty() || dir.front() != '/') {
    const std::string home = Variable("HOME");
    if (home.empty()) return "";
    dir = home + "/.config";
  }
  return dir + "/kestrix/sim.json";
}

BoardConfigFile ChosenBoardConfig() {
  const std::string named = Variable(library::kConfigVariable);
  if (!named.empty()) return {named, true};
  return {UserBoardConfig(), false};
}

}  // namespace kx::host
