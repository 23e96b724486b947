// The simulated board's configuration loader: any bytes, as a configuration file's
// text. A configuration with any fault is refused with a ConfigError that names the
// file first; nothing else may escape. A configuration that is accepted makes a board
// that answers the device query.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "driver_interface/driver.h"
#include "sim/config_file.h"
#include "sim/sim_driver.h"

namespace {

constexpr std::string_view kName = "fuzz.json";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  kx::sim::SimConfig config;
  try {
    config = kx::sim::ParseConfig(text, std::string(kName));
  } catch (const kx::sim::ConfigError& e) {
    if (!std::string_view(e.what()).starts_with(kName)) std::abort();
    return 0;
  }
  kx::sim::SimDriver driver(config, [](std::string_view) {});
  for (int16_t device = 1; device <= 16; ++device) {
    int32_t type = 0;
    (void)driver.Get_DAQ_Device_Info(device, kx::kInfoDeviceTypeCode, type);
  }
  return 0;
}
