#include "devices/catalog.h"

#include <algorithm>
#include <array>

namespace kx {

namespace {

// Code, name, then analog inputs, input modes, gain-list code, input bits, analog output,
// output channels, output bits, triggers. Some rows are uneven on purpose: they are what
// those boards report.
constexpr std::array<CatalogRow, kCatalogRowCount> kRows = {{
    {-1, "Not a National Instruments Device", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {0, "AT-MIO-16L-9", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {1, "AT-MIO-16L-15", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {2, "AT-MIO-16L-25", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {4, "AT-MIO-16H-9", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {5, "AT-MIO-16H-15", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {6, "AT-MIO-16H-25", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {7, "PC-DIO-24", {0, kModesNone, 0, 0, false, 0, 0, kTrigNone}},
    {8, "AT-DIO-32F", {0, kModesNone, 0, 0, false, 0, 0, kTrigNone}},
    {11, "AT-MIO-16F-5", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {12, "PC-DIO-96", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {13, "PC-LPM-16", {16, kModeRse, 3, 12, true, 0, 0, kTrigNone}},
    {14, "PC-TIO-10", {0, kModesNone, 0, 0, false, 0, 0, kTrigNone}},
    {15, "AT-AO-6", {0, kModesNone, 0, 0, true, 6, 12, kTrigNone}},
    {19, "AT-MIO-16X", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {20, "AT-MIO-64-F5", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {21, "AT-MIO-16DL-9", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {22, "AT-MIO-16DL-25", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {23, "AT-MIO-16DH-9", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {24, "AT-MIO-16DH-25", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {25, "AT-MIO-16E-2", {16, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {26, "AT-AO-10", {0, kModesNone, 0, 0, true, 10, 12, kTrigNone}},
    {27, "AT-A2150C", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {28, "Lab-PC+", {8, kModesAll, 3, 12, true, 2, 12, kTrigDigital}},
    {30, "SCXI-1200", {8, kModesAll, 3, 12, true, 2, 12, kTrigDigital}},
    {31, "DAQCard-700", {16, kModesAll, 0, 12, false, 0, 0, kTrigNone}},
    {32, "NEC-MIO-16E-4", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {33, "DAQPad-1200", {8, kModesAll, 3, 12, true, 2, 12, kTrigDigital}},
    {35, "DAQCard-DIO-24", {0, kModesNone, 0, 0, false, 0, 0, kTrigNone}},
    {36, "AT-MIO-16E-10", {16, kModesAll, 3, 12, true, 2, 12, kTrigDigital}},
    {37, "AT-MIO-16DE-10", {16, kModesAll, 3, 12, true, 2, 12, kTrigNone}},
    {38, "AT-MIO-64E-3", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {39, "AT-MIO-16XE-50", {16, kModesAll, 2, 16, true, 2, 12, kTrigDigital}},
    {40, "NEC-AI-16E-4", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {41, "NEC-MIO-16XE-50", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {42, "NEC-AI-16XE-50", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {43, "DAQPad-MIO-16XE-50", {16, kModesAll, 2, 16, true, 2, 12, kTrigDigital}},
    {44, "AT-MIO-16E-1", {16, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {45, "PC-OPDIO-16", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {46, "PC-AO-2DC", {0, kModesNone, 0, 0, true, 2, 12, kTrigNone}},
    {47, "DAQCard-AO-2DC", {0, kModesNone, 0, 0, true, 2, 12, kTrigNone}},
    {48, "DAQCard-1200", {8, kModesAll, 3, 12, true, 2, 12, kTrigDigital}},
    {49, "DAQCard-500", {8, kModeRse, 0, 12, false, 0, 0, kTrigNone}},
    {50, "AT-MIO-16XE-10", {16, kModesAll, 3, 16, true, 2, 16, kTrigBoth}},
    {51, "AT-AI-16XE-10", {16, kModesAll, 3, 16, false, 0, 0, kTrigBoth}},
    {52, "DAQCard-AI-16XE-50", {16, kModesAll, 2, 16, false, 0, 0, kTrigDigital}},
    {53, "DAQCard-AI-16E-4", {16, kModesAll, 3, 12, false, 0, 0, kTrigBoth}},
    {54, "DAQCard-516", {8, kModesAll, 0, 16, false, 0, 0, kTrigNone}},
    {55, "PC-516", {8, kModesAll, 0, 16, false, 0, 0, kTrigNone}},
    {56, "PC-LPM-16PnP", {16, kModeRse, 0, 12, false, 0, 0, kTrigNone}},
    {57, "Lab-PC-1200", {8, kModesAll, 3, 12, true, 2, 12, kTrigDigital}},
    {58, "Lab-PC-1200AI", {8, kModesAll, 3, 12, false, 2, 0, kTrigDigital}},
    {59, "VXI-MIO-64E-1", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {60, "VXI-MIO-64XE-10", {64, kModesAll, 3, 16, true, 2, 16, kTrigBoth}},
    {61, "VXI-AO-48XDC", {0, kModesNone, 0, 0, true, 48, 18, kTrigNone}},
    {62, "VXI-DIO-128", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {65, "PC-DIO-24/PnP", {0, kModesNone, 0, 0, false, 0, 0, kTrigNone}},
    {66, "PC-DIO-96/PnP", {0, kModesNone, 0, 0, false, 0, 0, kTrigNone}},
    {67, "AT-DIO-32HS", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {68, "PXI-6533", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {69, "DAQArb AT-5411", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {75, "DAQPad-6507/6508", {0, kModesNone, 0, 0, false, 0, 0, kTrigNone}},
    {76, "DAQPad-6020E for USB", {16, kModesAll, 3, 12, true, 2, 12, kTrigDigital}},
    {88, "DAQCard-6062E", {16, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {89, "DAQCard-6715", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {90, "DAQCard-6023E", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {91, "DAQCard-6024E", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {200, "PCI-DIO-96", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {201, "PCI-1200", {8, kModesAll, 3, 12, true, 2, 12, kTrigDigital}},
    {202, "PCI-MIO-16XE-50", {16, kModesAll, 2, 16, true, 2, 12, kTrigDigital}},
    {203, "PCI-5102", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {204, "PCI-MIO-16XE-10", {16, kModesAll, 3, 16, true, 2, 16, kTrigBoth}},
    {205, "PCI-MIO-16E-1", {16, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {206, "PCI-MIO-16E-4", {16, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {207, "PXI-6070E", {16, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {208, "PXI-6040E", {16, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {209, "PXI-6030E", {16, kModesAll, 3, 16, true, 2, 16, kTrigBoth}},
    {210, "PXI-6011E", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {211, "PCI-DIO-32HS", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {212, "DAQArb PCI-5411", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {215, "DAQCard-6533", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {220, "PCI-6031E (MIO-64XE-10)", {64, kModesAll, 3, 16, true, 2, 16, kTrigBoth}},
    {221, "PCI-6032E (AI-16XE-10)", {16, kModesAll, 3, 16, false, 0, 0, kTrigBoth}},
    {222, "PCI-6033E (AI-64XE-10)", {64, kModesAll, 3, 16, false, 0, 0, kTrigBoth}},
    {223, "PCI-6071E (MIO-64E-1)", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {232, "PCI-6602", {0, kModesNone, 0, 0, false, 0, 0, kTrigNone}},
    {233, "PCI-4451", {2, kModeDiff, 3, 16, true, 2, 16, kTrigBoth}},
    {234, "PCI-4452", {4, kModeDiff, 3, 16, true, 0, 0, kTrigBoth}},
    {235, "NI-4551", {2, kModeDiff, 3, 16, true, 2, 16, kTrigBoth}},
    {236, "NI-4552", {4, kModeDiff, 3, 16, true, 0, 0, kTrigBoth}},
    {237, "PXI-6602", {0, kModesNone, 0, 0, false, 0, 0, kTrigNone}},
    {240, "PXI-6508", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {241, "PCI-6110E", {4, kModeDiff, 3, 12, true, 2, 16, kTrigBoth}},
    {244, "PCI-6111E", {2, kModeDiff, 3, 12, true, 2, 16, kTrigBoth}},
    {256, "PCI-6503", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {257, "PXI-6503", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {258, "PXI-6071E", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {259, "PXI-6031E", {64, kModesAll, 3, 16, true, 2, 16, kTrigBoth}},
    {261, "PCI-6711", {0, kModesNone, 0, 0, true, 4, 12, kTrigNone}},
    {262, "PXI-6711", {0, kModesNone, 0, 0, true, 4, 12, kTrigNone}},
    {263, "PCI-6713", {0, kModesNone, 0, 0, true, 8, 12, kTrigNone}},
    {264, "PXI-6713", {0, kModesNone, 0, 0, true, 8, 12, kTrigNone}},
    {265, "PCI-6704", {0, kModesNone, 0, 0, true, 16, 16, kTrigNone}},
    {266, "PXI-6704", {0, kModesNone, 0, 0, true, 16, 16, kTrigNone}},
    {267, "PCI-6023E", {16, kModesAll, 1, 12, false, 0, 0, kTrigDigital}},
    {268, "PXI-6023E", {16, kModesAll, 1, 12, false, 0, 0, kTrigDigital}},
    {269, "PCI-6024E", {16, kModesAll, 1, 12, true, 2, 12, kTrigDigital}},
    {270, "PXI-6024E", {16, kModesAll, 1, 12, true, 2, 12, kTrigDigital}},
    {271, "PCI-6025E", {16, kModesAll, 1, 12, true, 2, 12, kTrigDigital}},
    {272, "PXI-6025E", {16, kModesAll, 1, 12, true, 2, 12, kTrigDigital}},
    {273, "PCI-6052E", {16, kModesAll, 3, 16, true, 2, 16, kTrigBoth}},
    {274, "PXI-6052E", {16, kModesAll, 3, 16, true, 2, 16, kTrigBoth}},
    {275, "DAQPad-6070E (for 1394)", {16, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {276, "DAQPad-6052E", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {285, "PCI-6527", {0, kModesNone, 0, 0, false, 0, 0, kTrigNone}},
    {286, "PXI-6527", {0, kModesNone, 0, 0, false, 0, 0, kTrigNone}},
    {308, "PCI-6601", {0, kModesNone, 0, 0, false, 0, 0, kTrigNone}},
    {311, "PCI-6703", {0, kModesNone, 0, 0, true, 16, 16, kTrigNone}},
    {314, "PCI-6034E", {16, kModesAll, 1, 16, false, 0, 0, kTrigDigital}},
    {315, "PXI-6034E", {16, kModesAll, 1, 16, false, 0, 0, kTrigDigital}},
    {316, "PCI-6035E", {16, kModesAll, 1, 16, true, 2, 12, kTrigDigital}},
    {317, "PXI-6035E", {16, kModesAll, 1, 16, true, 2, 12, kTrigDigital}},
    {318, "PXI-6703", {0, kModesNone, 0, 0, true, 16, 16, kTrigNone}},
    {319, "PXI-6608", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {320, "PCI-4453", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {321, "PCI-4454", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
    {327, "PCI-6608", {64, kModesAll, 3, 12, true, 2, 12, kTrigBoth}},
}};

constexpr bool StrictlyAscending() {
  for (size_t i = 1; i < kRows.size(); ++i)
    if (kRows[i - 1].code >= kRows[i].code) return false;
  return true;
}
// Also catches a missing row, which would leave a zero row at the end.
static_assert(StrictlyAscending(), "catalog rows must be in strictly ascending code");

}  // namespace

std::span<const CatalogRow> CatalogRows() { return kRows; }

const CatalogRow* FindCatalogRow(int32_t code) {
  const auto it = std::lower_bound(kRows.begin(), kRows.end(), code,
                                   [](const CatalogRow& r, int32_t c) { return r.code < c; });
  return it != kRows.end() && it->code == code ? &*it : nullptr;
}

}  // namespace kx
