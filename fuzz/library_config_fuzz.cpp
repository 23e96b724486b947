// The driver library's configuration reader: any bytes, as the configuration file's
// text. A configuration with any fault is refused with the simulated board's or the
// library's ConfigError naming the file first; nothing else may escape, since the
// reader runs under the library's C functions.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "library/library_config.h"
#include "sim/config_file.h"

namespace {

constexpr std::string_view kName = "fuzz.json";

void NamesTheFile(const char* what) {
  if (!std::string_view(what).starts_with(kName)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    kx::library::ParseLibraryConfig(text, std::string(kName));
  } catch (const kx::sim::ConfigError& e) {
    NamesTheFile(e.what());
  } catch (const kx::comedi::ConfigError& e) {
    NamesTheFile(e.what());
  }
  return 0;
}
