#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "comedi/comedi_driver.h"
#include "comedi/comedilib_api.h"

namespace kx::test {

// One step of a 16-bit code over +-10 V, the test board's inputs and outputs.
inline constexpr double kStep16 = 20.0 / 65536;

// The kernel's test board as device 1, through the backend, with the lines it reports.
struct GuestBoard {
  explicit GuestBoard(comedi::ComediConfig config = {})
      : driver(api, std::move(config),
               [this](std::string_view line) { reports.emplace_back(line); }) {}

  comedi::Comedilib api;
  std::vector<std::string> reports;
  comedi::ComediDriver driver;
};

// The configuration that declares the test board a catalog type with 16-bit inputs and
// outputs, so that the control offers its channels.
inline comedi::ComediConfig DeclaredBoard() {
  comedi::ComediConfig config;
  config.boardTypes["comedi_test"] = 204;  // PCI-MIO-16XE-10
  return config;
}

}  // namespace kx::test
