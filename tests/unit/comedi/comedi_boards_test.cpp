// How the backend names boards: by the catalog's type code of their Comedi name, a name
// the configuration declares, or -1 with a reason for a board the catalog lacks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "comedi/board_names.h"
#include "comedi/comedi_config.h"
#include "comedi/comedi_driver.h"
#include "comedi/comedi_status.h"
#include "comedi/failing_comedi.h"

namespace kx::test {
namespace {

// Case does not matter, and a name without a catalog row gives no code at all, so callers must
// handle the empty optional.
TEST(ComediBoards, ComediNamesFindTheirCatalogRows) {
  const std::pair<const char*, std::optional<int32_t>> cases[] = {
      {"pci-mio-16e-4", 206},
      {"PCI-MIO-16E-4", 206},
      {"pci-6110", 241},
      {"pci-6031e", 220},
      {"pci-6713", 263},
      {"at-ao-10", 26},
      {"comedi_test", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [name, code] : cases) EXPECT_EQ(comedi::CatalogCodeOfBoard(name), code) << name;
}

// Asks a fresh driver for the type code of device 1 and collects the lines it reports on the way.
int32_t QueriedCode(const comedi::ComediConfig& config, std::vector<std::string>& reports) {
  // Declared before the driver so that it is destroyed after it: the driver still closes its
  // device when it ends.
  FailingComedi api;
  comedi::ComediDriver d(api, config, [&](std::string_view line) { reports.emplace_back(line); });
  // A value none of the tests expects as an answer, so a code that was never written cannot pass
  // for -1.
  int32_t code = -2;
  // The status is 0 even for a board the catalog lacks; the -1 is an answer, not a failure.
  EXPECT_EQ(d.Get_DAQ_Device_Info(1, kInfoDeviceTypeCode, code), 0);
  return code;
}

TEST(ComediBoards, ABoardTheCatalogLacksAnswersMinusOneAndSaysWhy) {
  std::vector<std::string> reports;
  EXPECT_EQ(QueriedCode({}, reports), -1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("/dev/comedi0: Comedi names this board \"comedi_test\""),
            std::string::npos);
}

TEST(ComediBoards, ADeviceFileTheUserMayNotOpenIsAStatusAndALine) {
  FailingComedi api;
  api.failing = "open";
  // Only the first open fails, which lets the second query below succeed on the same driver.
  api.failOn = 1;
  api.failure = EACCES;
  std::vector<std::string> reports;
  comedi::ComediDriver d(api, {}, [&](std::string_view line) { reports.emplace_back(line); });
  int32_t code = -2;
  EXPECT_EQ(d.Get_DAQ_Device_Info(1, kInfoDeviceTypeCode, code), comedi::status::kNoAccess);
  // A failed query leaves the caller's variable untouched.
  EXPECT_EQ(code, -2);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0],
            "/dev/comedi0: permission denied; the user needs read and write access to it");
  // The refusal is not remembered: the driver tries the device file again on the next call.
  EXPECT_EQ(d.Get_DAQ_Device_Info(1, kInfoDeviceTypeCode, code), 0);  // opened once allowed
  EXPECT_EQ(code, -1);
}

// The declared name is matched to the board's Comedi name without regard to case, and its catalog
// type, 204, replaces the -1. With a type declared there is nothing to report.
TEST(ComediBoards, TheConfigurationDeclaresABoardsType) {
  const auto settings = nlohmann::json::parse(
      R"({"backend": "comedi", "inputMode": "nrse", "boards": {"Comedi_Test": "PCI-MIO-16XE-10"}})");
  const comedi::ComediConfig config = comedi::ParseComediConfig(settings, "real.json");
  EXPECT_EQ(config.aref, AREF_COMMON);
  std::vector<std::string> reports;
  EXPECT_EQ(QueriedCode(config, reports), 204);
  EXPECT_TRUE(reports.empty());
}

// The faults are gathered into one message instead of stopping at the first. They appear in key
// order, boards, clock, inputMode, which is not the order of the text; nlohmann's default object
// type keeps its keys sorted.
TEST(ComediBoards, AConfigurationWithFaultsNamesEach) {
  const auto settings = nlohmann::json::parse(
      R"({"backend": "comedi", "inputMode": "single", "boards": {"x": "PCI-9999"}, "clock": 1})");
  try {
    comedi::ParseComediConfig(settings, "real.json");
    // Reached only when parsing raises nothing.
    FAIL() << "accepted";
  } catch (const comedi::ConfigError& e) {
    EXPECT_STREQ(e.what(),
                 "real.json\n  boards.x: must be a board name of the catalog\n"
                 "  clock: is not a setting of the comedi backend\n"
                 "  inputMode: must be one of diff, rse, nrse");
  }
}

}  // namespace
}  // namespace kx::test
