// The driver library's configuration reader: every fault is a refusal that names the
// file and the entry, and nothing else leaves it.

#include "library/library_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "sim/config_file.h"

namespace kx::library {
namespace {

// What the reader refuses the text with: "" when it takes it.
std::string Refusal(const std::string& text) {
  try {
    ParseLibraryConfig(text, "lib.json");
    return "";
  } catch (const sim::ConfigError& e) {
    return e.what();
  } catch (const comedi::ConfigError& e) {
    return e.what();
  }
}

TEST(LibraryConfig, AFaultIsRefusedNamingTheFileAndTheEntry) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"boards": [{"device": 1, "type": 206, "pfi0": {"level": 1e99999}}]})",
       "lib.json: boards[0].pfi0.level: cannot be read ("},
      {R"({"backend": "comedi", "boards": {"x": 1e400}})", "lib.json: boards.x: cannot be read ("},
      {R"({"clock": "virtual", "clock": "real"})", "lib.json: clock: is given twice"},
      {R"({"backend": "sim", "boards": [{"device": 1, "device": 2, "type": 206}]})",
       "lib.json: boards[0].device: is given twice"},
      {R"({"backend": "floppy"})", "lib.json: backend: must be one of sim, comedi"},
      {R"({"boards": [)", "lib.json: not a JSON text ("},
  };
  for (const auto& [text, refusal] : cases) {
    EXPECT_EQ(Refusal(text).rfind(refusal, 0), 0u) << text << "\n" << Refusal(text);
  }
  EXPECT_EQ(Refusal(R"({"backend": "sim", "boards": [{"device": 3, "type": 206}]})"), "");
}

TEST(LibraryConfig, AFileLargerThanAConfigurationIsNotRead) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kx-library-config-" + std::to_string(getpid()));
  {
    std::ofstream out(file);
    out << R"({"clock": "virtual", "boards": [], "faults": [)";
    for (size_t n = 0; n < kMostConfigBytes / 8; ++n) out << "        ";
    out << "]}";
  }
  try {
    ReadLibraryConfig(file.string());
    ADD_FAILURE() << "read";
  } catch (const comedi::ConfigError& e) {
    EXPECT_NE(std::string(e.what()).find("is larger than a configuration can be"),
              std::string::npos);
  }
  std::filesystem::remove(file);
  EXPECT_THROW(ReadLibraryConfig("/dev/zero"), comedi::ConfigError);
}

}  // namespace
}  // namespace kx::library
