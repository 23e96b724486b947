#include "comedi/board_names.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "devices/catalog_rows.h"

namespace kx::comedi {

namespace {

struct BoardName {
  std::string_view comedi;   // as the board's Comedi driver names it
  std::string_view catalog;  // as the catalog writes it
};

// Every board of the catalog by the name the kernel's Comedi driver for it gives
// (comedi_get_board_name): ni_pcimio, ni_atmio and ni_mio_cs for the E-series and the
// 671x, ni_670x, ni_at_ao, ni_labpc, ni_labpc_pci and ni_labpc_cs, ni_daq_700,
// ni_at_a2150, and for the digital and counter boards ni_pcidio, ni_6527, 8255_pci,
// ni_daq_dio24 and ni_660x. A driver without a table of boards names its board after
// itself (ni_daq_700, ni_daq_dio24).
constexpr std::array kBoardNames = {
    BoardName{"at-mio-16e-1", "AT-MIO-16E-1"},
    BoardName{"at-mio-16e-2", "AT-MIO-16E-2"},
    BoardName{"at-mio-16e-10", "AT-MIO-16E-10"},
    BoardName{"at-mio-16de-10", "AT-MIO-16DE-10"},
    BoardName{"at-mio-64e-3", "AT-MIO-64E-3"},
    BoardName{"at-mio-16xe-50", "AT-MIO-16XE-50"},
    BoardName{"at-mio-16xe-10", "AT-MIO-16XE-10"},
    BoardName{"at-ai-16xe-10", "AT-AI-16XE-10"},
    BoardName{"pci-mio-16xe-50", "PCI-MIO-16XE-50"},
    BoardName{"pci-mio-16xe-10", "PCI-MIO-16XE-10"},
    BoardName{"pci-mio-16e-1", "PCI-MIO-16E-1"},
    BoardName{"pci-mio-16e-4", "PCI-MIO-16E-4"},
    BoardName{"pxi-6070e", "PXI-6070E"},
    BoardName{"pxi-6040e", "PXI-6040E"},
    BoardName{"pxi-6030e", "PXI-6030E"},
    BoardName{"pci-6031e", "PCI-6031E (MIO-64XE-10)"},
    BoardName{"pci-6032e", "PCI-6032E (AI-16XE-10)"},
    BoardName{"pci-6033e", "PCI-6033E (AI-64XE-10)"},
    BoardName{"pci-6071e", "PCI-6071E (MIO-64E-1)"},
    BoardName{"pxi-6071e", "PXI-6071E"},
    BoardName{"pci-6023e", "PCI-6023E"},
    BoardName{"pci-6024e", "PCI-6024E"},
    BoardName{"pci-6025e", "PCI-6025E"},
    BoardName{"pxi-6025e", "PXI-6025E"},
    BoardName{"pci-6034e", "PCI-6034E"},
    BoardName{"pci-6035e", "PCI-6035E"},
    BoardName{"pci-6052e", "PCI-6052E"},
    BoardName{"pxi-6052e", "PXI-6052E"},
    BoardName{"pxi-6031e", "PXI-6031E"},
    BoardName{"pci-6110", "PCI-6110E"},
    BoardName{"pci-6111", "PCI-6111E"},
    BoardName{"daqcard-ai-16xe-50", "DAQCard-AI-16XE-50"},
    BoardName{"daqcard-ai-16e-4", "DAQCard-AI-16E-4"},
    BoardName{"daqcard-6062e", "DAQCard-6062E"},
    BoardName{"daqcard-6024e", "DAQCard-6024E"},
    BoardName{"daqcard-6715", "DAQCard-6715"},
    BoardName{"ni_daq_dio24", "DAQCard-DIO-24"},
    BoardName{"pci-6711", "PCI-6711"},
    BoardName{"pxi-6711", "PXI-6711"},
    BoardName{"pci-6713", "PCI-6713"},
    BoardName{"pxi-6713", "PXI-6713"},
    BoardName{"pci-6703", "PCI-6703"},
    BoardName{"pci-6704", "PCI-6704"},
    BoardName{"pxi-6704", "PXI-6704"},
    BoardName{"at-ao-6", "AT-AO-6"},
    BoardName{"at-ao-10", "AT-AO-10"},
    BoardName{"lab-pc-1200", "Lab-PC-1200"},
    BoardName{"lab-pc-1200ai", "Lab-PC-1200AI"},
    BoardName{"lab-pc+", "Lab-PC+"},
    BoardName{"ni_pci-1200", "PCI-1200"},
    BoardName{"daqcard-1200", "DAQCard-1200"},
    BoardName{"ni_daq_700", "DAQCard-700"},
    BoardName{"at-a2150c", "AT-A2150C"},
    BoardName{"ni_pci-dio-96", "PCI-DIO-96"},
    BoardName{"pci-dio-32hs", "PCI-DIO-32HS"},
    BoardName{"pxi-6533", "PXI-6533"},
    BoardName{"pci-6527", "PCI-6527"},
    BoardName{"pxi-6527", "PXI-6527"},
    BoardName{"ni_pci-6503", "PCI-6503"},
    BoardName{"ni_pxi-6503", "PXI-6503"},
    BoardName{"ni_pxi-6508", "PXI-6508"},
    BoardName{"pci-6601", "PCI-6601"},
    BoardName{"pci-6602", "PCI-6602"},
    BoardName{"pxi-6602", "PXI-6602"},
    BoardName{"pci-6608", "PCI-6608"},
    BoardName{"pxi-6608", "PXI-6608"},
};

// The catalog's code of a name, by value: a pointer into the table is no constant under
// the sanitizers.
constexpr std::optional<int32_t> CodeNamed(std::string_view name) {
  // Names are compared exactly, case included, and the first matching row wins.
  for (const CatalogRow& row : kCatalogRows)
    if (row.name == name) return row.code;
  return std::nullopt;
}

// Thanks to this check, a hit in kBoardNames always has a row behind it, so CatalogCodeOfBoard
// returns nothing only for a name missing from the table.
constexpr bool EveryNameInCatalog() {
  for (const BoardName& b : kBoardNames)
    if (!CodeNamed(b.catalog)) return false;
  return true;
}
static_assert(EveryNameInCatalog(), "every board name must name a row of the catalog");

// Folds A to Z by hand because the static_assert below needs a constexpr comparison, which
// std::tolower does not offer. Other characters must match as they are: "Lab-PC+" equals
// "lab-pc+", but "lab-pc" already fails on length, 6 against 7.
constexpr bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Compares the way the lookup does: two entries differing only in case would otherwise pass, and
// the second could never be found. Only the Comedi column must be unique; two Comedi names may
// share a catalog row.
constexpr bool NoNameTwice() {
  for (size_t i = 0; i < kBoardNames.size(); ++i)
    for (size_t j = i + 1; j < kBoardNames.size(); ++j)
      if (SameIgnoringCase(kBoardNames[i].comedi, kBoardNames[j].comedi)) return false;
  return true;
}
static_assert(NoNameTwice(), "a Comedi board name must map to one catalog row");

}  // namespace

// "PCI-6110", for example, matches the entry "pci-6110", whose catalog name "PCI-6110E" then gives
// the code.
std::optional<int32_t> CatalogCodeOfBoard(std::string_view comediName) {
  for (const BoardName& b : kBoardNames)
    if (SameIgnoringCase(b.comedi, comediName)) return CodeNamed(b.catalog);
  return std::nullopt;
}

std::optional<int32_t> CatalogCodeNamed(std::string_view catalogName) {
  const std::optional<int32_t> code = CodeNamed(catalogName);
  // A row with a negative code counts as no answer, because -1 is the type code of a board the
  // catalog lacks.
  if (!code || *code < 0) return std::nullopt;
  return code;
}

}  // namespace kx::comedi
