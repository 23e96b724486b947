// Configurations of the simulated board that are broken, or files that are not
// configurations at all: each is refused with a ConfigError that names the file first,
// and none makes the reading hang.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "sim/config_file.h"

namespace kx::sim {
namespace {

namespace fs = std::filesystem;

// What a configuration raises, or "" when it is accepted.
template <class Fn>
std::string ErrorOf(Fn&& fn) {
  try {
    fn();
  } catch (const ConfigError& e) {
    return e.what();
  }
  return "";
}

constexpr std::string_view kGood = R"({"clock": "virtual", "samplesPerCheck": 50,
  "boards": [{"device": 3, "type": 206,
              "inputs": [{"channel": 0, "signal": "sine", "amplitude": 2, "frequency": 50},
                         {"channel": 5, "signal": "loopback", "output": 1}],
              "pfi0": {"signal": "square", "frequency": 4, "level": 3.3}}],
  "faults": [{"operation": "DAQ_Start", "status": -10, "after": 2, "count": 1}]})";

TEST(SimConfigText, EveryTruncationIsRefusedNamingTheFile) {
  ASSERT_EQ(ErrorOf([] { ParseConfig(std::string(kGood), "sim.json"); }), "");
  for (size_t n = 0; n < kGood.size(); ++n) {
    const std::string e =
        ErrorOf([&] { ParseConfig(std::string(kGood.substr(0, n)), "sim.json"); });
    ASSERT_EQ(e.rfind("sim.json", 0), 0u) << "cut after " << n << " bytes: " << e;
  }
}

TEST(SimConfigText, TextsThatNoConfigurationIsAreRefused) {
  const struct {
    std::string text;
    std::string says;
  } cases[] = {
      // A number beyond the range of a double once ended the process.
      {R"({"samplesPerCheck": 1e999})", "sim.json: not a JSON text"},
      {R"({"boards": [666e6666666666666666]})", "sim.json: not a JSON text"},
      {"{\"clock\": \"virt\xFF\"}", "sim.json: not a JSON text"},
      {"{\"clock\": \"\xC0\xAF\"}", "sim.json: not a JSON text"},
      {"\xEF\xBB\xBF[]", "sim.json: the file: must be an object"},
      {std::string(100000, '[') + std::string(100000, ']'),
       "sim.json: the file: must be an object"},
      {R"({"boards": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
       "sim.json: boards[0]: must be an object"},
      {R"({"faults": [{"operation": ")" + std::string(1 << 20, 'x') + R"(", "status": 1}]})",
       "sim.json: faults[0].operation: must name an operation of the driver"},
      {R"({"boards": [{"device": "1", "type": 206}]})",
       "sim.json: boards[0].device: must be a whole number from 1 to 16"},
      {R"({"boards": [{"device": 1.5, "type": 206}]})",
       "sim.json: boards[0].device: must be a whole number from 1 to 16"},
      {R"({"boards": [{"device": 1, "type": 206, "inputs": {"channel": 0}}]})",
       "sim.json: boards[0].inputs: must be a list"},
  };
  for (const auto& c : cases) {
    const std::string e = ErrorOf([&] { ParseConfig(c.text, "sim.json"); });
    EXPECT_EQ(e.rfind(c.says, 0), 0u) << c.text.substr(0, 60) << "\n -> " << e.substr(0, 200);
  }
}

class SimConfigPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kx-sim-place-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// A FIFO without a writer (which a blocking open would wait on forever), a device that
// never ends, a folder and a loop of links.
TEST_F(SimConfigPlace, NoFileInPlaceOfTheConfigurationIsRead) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo.json").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder.json");
  fs::create_symlink("/dev/zero", dir_ / "device.json");
  fs::create_symlink(dir_ / "fifo.json", dir_ / "to-fifo.json");
  fs::create_symlink(dir_ / "loop-b.json", dir_ / "loop-a.json");
  fs::create_symlink(dir_ / "loop-a.json", dir_ / "loop-b.json");
  const struct {
    std::string name;
    std::string says;
  } cases[] = {
      {"fifo.json", "is not a file"},      {"folder.json", "is not a file"},
      {"device.json", "is not a file"},    {"to-fifo.json", "is not a file"},
      {"loop-a.json", "cannot be opened"},
  };
  for (const auto& c : cases) {
    const std::string file = (dir_ / c.name).string();
    EXPECT_EQ(ErrorOf([&] { ReadConfigFile(file); }), file + ": " + c.says);
  }
  std::ofstream(dir_ / "good.json") << kGood;
  EXPECT_EQ(ReadConfigFile((dir_ / "good.json").string()).samplesPerCheck, 50);
}

}  // namespace
}  // namespace kx::sim
