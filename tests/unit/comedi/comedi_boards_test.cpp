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
#include "devices/catalog_rows.h"

namespace kx::test {
namespace {

const char* CatalogNameOf(std::optional<int32_t> code) {
  if (!code) return nullptr;
  for (const CatalogRow& row : kCatalogRows)
    if (row.code == *code) return row.name.data();
  return "a code without a row";
}

// The names the kernel's drivers give the National Instruments boards they drive (the
// board tables of ni_pcimio, ni_mio_cs, ni_labpc_pci, ni_labpc_cs, ni_daq_700, ni_670x,
// ni_660x, ni_pcidio, ni_6527, 8255_pci, ni_daq_dio24, and the ISA drivers ni_atmio,
// ni_labpc, ni_at_ao and ni_at_a2150), each with the catalog board it is, or none where
// the catalog has no such board.
TEST(ComediBoards, TheKernelsBoardNamesFindTheirCatalogBoards) {
  const std::pair<const char*, const char*> cases[] = {
      {"pci-mio-16xe-50", "PCI-MIO-16XE-50"},
      {"pci-mio-16xe-10", "PCI-MIO-16XE-10"},
      {"pxi-6030e", "PXI-6030E"},
      {"pci-mio-16e-1", "PCI-MIO-16E-1"},
      {"pci-mio-16e-4", "PCI-MIO-16E-4"},
      {"PCI-MIO-16E-4", "PCI-MIO-16E-4"},
      {"pxi-6040e", "PXI-6040E"},
      {"pci-6031e", "PCI-6031E (MIO-64XE-10)"},
      {"pci-6032e", "PCI-6032E (AI-16XE-10)"},
      {"pci-6033e", "PCI-6033E (AI-64XE-10)"},
      {"pci-6071e", "PCI-6071E (MIO-64E-1)"},
      {"pci-6023e", "PCI-6023E"},
      {"pci-6024e", "PCI-6024E"},
      {"pci-6025e", "PCI-6025E"},
      {"pxi-6025e", "PXI-6025E"},
      {"pci-6034e", "PCI-6034E"},
      {"pci-6035e", "PCI-6035E"},
      {"pci-6052e", "PCI-6052E"},
      {"pci-6110", "PCI-6110E"},
      {"pci-6111", "PCI-6111E"},
      {"pci-6711", "PCI-6711"},
      {"pxi-6711", "PXI-6711"},
      {"pci-6713", "PCI-6713"},
      {"pxi-6713", "PXI-6713"},
      {"pxi-6071e", "PXI-6071E"},
      {"pxi-6070e", "PXI-6070E"},
      {"pxi-6052e", "PXI-6052E"},
      {"pxi-6031e", "PXI-6031E"},
      {"DAQCard-ai-16xe-50", "DAQCard-AI-16XE-50"},
      {"DAQCard-ai-16e-4", "DAQCard-AI-16E-4"},
      {"DAQCard-6062E", "DAQCard-6062E"},
      {"DAQCard-6024E", "DAQCard-6024E"},
      {"DAQCard-6715", "DAQCard-6715"},
      {"ni_pci-1200", "PCI-1200"},
      {"daqcard-1200", "DAQCard-1200"},
      {"ni_daq_700", "DAQCard-700"},
      {"PCI-6703", "PCI-6703"},
      {"PCI-6704", "PCI-6704"},
      {"PXI-6704", "PXI-6704"},
      {"PCI-6601", "PCI-6601"},
      {"PCI-6602", "PCI-6602"},
      {"PXI-6602", "PXI-6602"},
      {"PCI-6608", "PCI-6608"},
      {"PXI-6608", "PXI-6608"},
      {"pci-dio-32hs", "PCI-DIO-32HS"},
      {"pxi-6533", "PXI-6533"},
      {"pci-6527", "PCI-6527"},
      {"pxi-6527", "PXI-6527"},
      {"ni_pci-dio-96", "PCI-DIO-96"},
      {"ni_pci-6503", "PCI-6503"},
      {"ni_pxi-6503", "PXI-6503"},
      {"ni_pxi-6508", "PXI-6508"},
      {"ni_daq_dio24", "DAQCard-DIO-24"},
      {"at-mio-16e-1", "AT-MIO-16E-1"},
      {"at-mio-16e-2", "AT-MIO-16E-2"},
      {"at-mio-16e-10", "AT-MIO-16E-10"},
      {"at-mio-16de-10", "AT-MIO-16DE-10"},
      {"at-mio-64e-3", "AT-MIO-64E-3"},
      {"at-mio-16xe-50", "AT-MIO-16XE-50"},
      {"at-mio-16xe-10", "AT-MIO-16XE-10"},
      {"at-ai-16xe-10", "AT-AI-16XE-10"},
      {"lab-pc-1200", "Lab-PC-1200"},
      {"lab-pc-1200ai", "Lab-PC-1200AI"},
      {"lab-pc+", "Lab-PC+"},
      {"at-ao-6", "AT-AO-6"},
      {"at-ao-10", "AT-AO-10"},
      {"at-a2150c", "AT-A2150C"},
      // Boards the catalog does not have.
      {"pci-6014", nullptr},
      {"pci-6115", nullptr},
      {"pci-6036e", nullptr},
      {"pci-6251", nullptr},
      {"DAQCard-6036E", nullptr},
      {"PCI-6624", nullptr},
      {"pci-6534", nullptr},
      {"pci-6509", nullptr},
      {"ni_pci-dio-96b", nullptr},
      {"ni_pci-6503b", nullptr},
      {"ni6501", nullptr},
      {"at-a2150s", nullptr},
      {"atmio16d", nullptr},
      // Names no Comedi driver gives.
      {"pxi-6703", nullptr},
      {"pci-1200", nullptr},
      {"comedi_test", nullptr},
      {"", nullptr},
  };
  for (const auto& [name, catalog] : cases) {
    const char* found = CatalogNameOf(comedi::CatalogCodeOfBoard(name));
    EXPECT_STREQ(found, catalog) << name;
  }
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
  api.failOn = 1;
  api.failure = EACCES;
  std::vector<std::string> reports;
  comedi::ComediDriver d(api, {}, [&](std::string_view line) { reports.emplace_back(line); });
  int32_t code = -2;
  EXPECT_EQ(d.Get_DAQ_Device_Info(1, kInfoDeviceTypeCode, code), comedi::status::kNoAccess);
  EXPECT_EQ(code, -2);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0],
            "/dev/comedi0: status -10440: permission denied; the user needs read and write "
            "access to it (its group)");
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
