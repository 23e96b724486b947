/*
 * Checks the device catalog, and the lookup that fills a device record from it, against a second
 * table written out in printed form. Expected turns a printed row and Read turns a device record
 * into the same Caps value, so one comparison covers eleven capability fields. Records start from
 * Used, whose foreign values expose any field a lookup fails to write, and ExpectUntouched then
 * checks the fields a lookup must leave alone. The tests separate three outcomes: a code with a
 * row, a code from 0 up without one, and a code below -1.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "devices/catalog.h"
#include "devices/lookup_device_type.h"
#include "devices/records.h"

namespace kx {
namespace {

// The catalog as printed for people: modes "D N R", analog output "yes"/"no", triggers "D A".
struct PrintedRow {
  // The lookup key. Codes rise through the table with gaps, and -1 has a row of its own.
  int32_t code;
  const char* name;
  int32_t ai;
  // A dash stands for no mode. It needs no special case, because Has finds none of the letters in
  // it.
  std::string modes;
  int16_t gains;
  int16_t aiBits;
  // Kept apart from aoChannels because neither follows from the other: row 234 says "yes" with 0
  // channels, and row 58 says "no" with 2.
  std::string ao;
  int32_t aoChannels;
  int16_t aoBits;
  // D here means a digital trigger, whereas D in modes means differential input, so the two
  // strings must not be swapped.
  std::string triggers;
};

// Order matters, since the first test compares by position. Many rows carry the same capabilities
// as kDefault, code 0 for example, so for them only the name shows that the row itself was found.
// A new catalog row needs its twin here at the same position, and the row count in that test must
// rise with it.
const std::vector<PrintedRow> kPrinted = {
    {-1, "Not a National Instruments Device", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {0, "AT-MIO-16L-9", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {1, "AT-MIO-16L-15", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {2, "AT-MIO-16L-25", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {4, "AT-MIO-16H-9", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {5, "AT-MIO-16H-15", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {6, "AT-MIO-16H-25", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {7, "PC-DIO-24", 0, "-", 0, 0, "no", 0, 0, "-"},
    {8, "AT-DIO-32F", 0, "-", 0, 0, "no", 0, 0, "-"},
    {11, "AT-MIO-16F-5", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {12, "PC-DIO-96", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {13, "PC-LPM-16", 16, "R", 3, 12, "yes", 0, 0, "-"},
    {14, "PC-TIO-10", 0, "-", 0, 0, "no", 0, 0, "-"},
    {15, "AT-AO-6", 0, "-", 0, 0, "yes", 6, 12, "-"},
    {19, "AT-MIO-16X", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {20, "AT-MIO-64-F5", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {21, "AT-MIO-16DL-9", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {22, "AT-MIO-16DL-25", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {23, "AT-MIO-16DH-9", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {24, "AT-MIO-16DH-25", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {25, "AT-MIO-16E-2", 16, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {26, "AT-AO-10", 0, "-", 0, 0, "yes", 10, 12, "-"},
    {27, "AT-A2150C", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {28, "Lab-PC+", 8, "D N R", 3, 12, "yes", 2, 12, "D"},
    {30, "SCXI-1200", 8, "D N R", 3, 12, "yes", 2, 12, "D"},
    {31, "DAQCard-700", 16, "D N R", 0, 12, "no", 0, 0, "-"},
    {32, "NEC-MIO-16E-4", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {33, "DAQPad-1200", 8, "D N R", 3, 12, "yes", 2, 12, "D"},
    {35, "DAQCard-DIO-24", 0, "-", 0, 0, "no", 0, 0, "-"},
    {36, "AT-MIO-16E-10", 16, "D N R", 3, 12, "yes", 2, 12, "D"},
    {37, "AT-MIO-16DE-10", 16, "D N R", 3, 12, "yes", 2, 12, "-"},
    {38, "AT-MIO-64E-3", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {39, "AT-MIO-16XE-50", 16, "D N R", 2, 16, "yes", 2, 12, "D"},
    {40, "NEC-AI-16E-4", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {41, "NEC-MIO-16XE-50", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {42, "NEC-AI-16XE-50", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {43, "DAQPad-MIO-16XE-50", 16, "D N R", 2, 16, "yes", 2, 12, "D"},
    {44, "AT-MIO-16E-1", 16, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {45, "PC-OPDIO-16", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {46, "PC-AO-2DC", 0, "-", 0, 0, "yes", 2, 12, "-"},
    {47, "DAQCard-AO-2DC", 0, "-", 0, 0, "yes", 2, 12, "-"},
    {48, "DAQCard-1200", 8, "D N R", 3, 12, "yes", 2, 12, "D"},
    {49, "DAQCard-500", 8, "R", 0, 12, "no", 0, 0, "-"},
    {50, "AT-MIO-16XE-10", 16, "D N R", 3, 16, "yes", 2, 16, "D A"},
    {51, "AT-AI-16XE-10", 16, "D N R", 3, 16, "no", 0, 0, "D A"},
    {52, "DAQCard-AI-16XE-50", 16, "D N R", 2, 16, "no", 0, 0, "D"},
    {53, "DAQCard-AI-16E-4", 16, "D N R", 3, 12, "no", 0, 0, "D A"},
    {54, "DAQCard-516", 8, "D N R", 0, 16, "no", 0, 0, "-"},
    {55, "PC-516", 8, "D N R", 0, 16, "no", 0, 0, "-"},
    {56, "PC-LPM-16PnP", 16, "R", 0, 12, "no", 0, 0, "-"},
    {57, "Lab-PC-1200", 8, "D N R", 3, 12, "yes", 2, 12, "D"},
    {58, "Lab-PC-1200AI", 8, "D N R", 3, 12, "no", 2, 0, "D"},
    {59, "VXI-MIO-64E-1", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {60, "VXI-MIO-64XE-10", 64, "D N R", 3, 16, "yes", 2, 16, "D A"},
    {61, "VXI-AO-48XDC", 0, "-", 0, 0, "yes", 48, 18, "-"},
    {62, "VXI-DIO-128", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {65, "PC-DIO-24/PnP", 0, "-", 0, 0, "no", 0, 0, "-"},
    {66, "PC-DIO-96/PnP", 0, "-", 0, 0, "no", 0, 0, "-"},
    {67, "AT-DIO-32HS", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {68, "PXI-6533", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {69, "DAQArb AT-5411", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {75, "DAQPad-6507/6508", 0, "-", 0, 0, "no", 0, 0, "-"},
    {76, "DAQPad-6020E for USB", 16, "D N R", 3, 12, "yes", 2, 12, "D"},
    {88, "DAQCard-6062E", 16, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {89, "DAQCard-6715", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {90, "DAQCard-6023E", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {91, "DAQCard-6024E", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {200, "PCI-DIO-96", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {201, "PCI-1200", 8, "D N R", 3, 12, "yes", 2, 12, "D"},
    {202, "PCI-MIO-16XE-50", 16, "D N R", 2, 16, "yes", 2, 12, "D"},
    {203, "PCI-5102", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {204, "PCI-MIO-16XE-10", 16, "D N R", 3, 16, "yes", 2, 16, "D A"},
    {205, "PCI-MIO-16E-1", 16, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {206, "PCI-MIO-16E-4", 16, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {207, "PXI-6070E", 16, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {208, "PXI-6040E", 16, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {209, "PXI-6030E", 16, "D N R", 3, 16, "yes", 2, 16, "D A"},
    {210, "PXI-6011E", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {211, "PCI-DIO-32HS", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {212, "DAQArb PCI-5411", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {215, "DAQCard-6533", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {220, "PCI-6031E (MIO-64XE-10)", 64, "D N R", 3, 16, "yes", 2, 16, "D A"},
    {221, "PCI-6032E (AI-16XE-10)", 16, "D N R", 3, 16, "no", 0, 0, "D A"},
    {222, "PCI-6033E (AI-64XE-10)", 64, "D N R", 3, 16, "no", 0, 0, "D A"},
    {223, "PCI-6071E (MIO-64E-1)", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {232, "PCI-6602", 0, "-", 0, 0, "no", 0, 0, "-"},
    {233, "PCI-4451", 2, "D", 3, 16, "yes", 2, 16, "D A"},
    {234, "PCI-4452", 4, "D", 3, 16, "yes", 0, 0, "D A"},
    {235, "NI-4551", 2, "D", 3, 16, "yes", 2, 16, "D A"},
    {236, "NI-4552", 4, "D", 3, 16, "yes", 0, 0, "D A"},
    {237, "PXI-6602", 0, "-", 0, 0, "no", 0, 0, "-"},
    {240, "PXI-6508", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {241, "PCI-6110E", 4, "D", 3, 12, "yes", 2, 16, "D A"},
    {244, "PCI-6111E", 2, "D", 3, 12, "yes", 2, 16, "D A"},
    {256, "PCI-6503", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {257, "PXI-6503", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {258, "PXI-6071E", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {259, "PXI-6031E", 64, "D N R", 3, 16, "yes", 2, 16, "D A"},
    {261, "PCI-6711", 0, "-", 0, 0, "yes", 4, 12, "-"},
    {262, "PXI-6711", 0, "-", 0, 0, "yes", 4, 12, "-"},
    {263, "PCI-6713", 0, "-", 0, 0, "yes", 8, 12, "-"},
    {264, "PXI-6713", 0, "-", 0, 0, "yes", 8, 12, "-"},
    {265, "PCI-6704", 0, "-", 0, 0, "yes", 16, 16, "-"},
    {266, "PXI-6704", 0, "-", 0, 0, "yes", 16, 16, "-"},
    {267, "PCI-6023E", 16, "D N R", 1, 12, "no", 0, 0, "D"},
    {268, "PXI-6023E", 16, "D N R", 1, 12, "no", 0, 0, "D"},
    {269, "PCI-6024E", 16, "D N R", 1, 12, "yes", 2, 12, "D"},
    {270, "PXI-6024E", 16, "D N R", 1, 12, "yes", 2, 12, "D"},
    {271, "PCI-6025E", 16, "D N R", 1, 12, "yes", 2, 12, "D"},
    {272, "PXI-6025E", 16, "D N R", 1, 12, "yes", 2, 12, "D"},
    {273, "PCI-6052E", 16, "D N R", 3, 16, "yes", 2, 16, "D A"},
    {274, "PXI-6052E", 16, "D N R", 3, 16, "yes", 2, 16, "D A"},
    {275, "DAQPad-6070E (for 1394)", 16, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {276, "DAQPad-6052E", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {285, "PCI-6527", 0, "-", 0, 0, "no", 0, 0, "-"},
    {286, "PXI-6527", 0, "-", 0, 0, "no", 0, 0, "-"},
    {308, "PCI-6601", 0, "-", 0, 0, "no", 0, 0, "-"},
    {311, "PCI-6703", 0, "-", 0, 0, "yes", 16, 16, "-"},
    {314, "PCI-6034E", 16, "D N R", 1, 16, "no", 0, 0, "D"},
    {315, "PXI-6034E", 16, "D N R", 1, 16, "no", 0, 0, "D"},
    {316, "PCI-6035E", 16, "D N R", 1, 16, "yes", 2, 12, "D"},
    {317, "PXI-6035E", 16, "D N R", 1, 16, "yes", 2, 12, "D"},
    {318, "PXI-6703", 0, "-", 0, 0, "yes", 16, 16, "-"},
    {319, "PXI-6608", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {320, "PCI-4453", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {321, "PCI-4454", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
    {327, "PCI-6608", 64, "D N R", 3, 12, "yes", 2, 12, "D A"},
};

// Matches a single letter anywhere in the string, so spaces and the order of letters don't count:
// for "D N R" and 'N' it gives true, for "-" and 'N' false.
VBool Has(const std::string& flags, char c) {
  return VBool{flags.find(c) != std::string::npos ? kTrue : kFalse};
}

// The common form for both sides of a comparison. It leaves out the name, which the tests compare
// separately because codes below -1 keep the old one.
struct Caps {
  int32_t ai;
  VBool diff, nrse, rse;
  int16_t gains, aiBits;
  VBool ao;
  int32_t aoChannels;
  int16_t aoBits;
  VBool dig, analog;
  // Compares member by member, so a field added to Caps joins every comparison, but Expected,
  // Read, kDefault and PrintTo must then supply or show it too.
  bool operator==(const Caps&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Caps.
// Without it a failed comparison would show raw bytes instead of named fields.
void PrintTo(const Caps& c, std::ostream* os) {
  *os << "{AI " << c.ai << ", modes " << c.diff.value << c.nrse.value << c.rse.value << ", gains "
      << c.gains << ", AI bits " << c.aiBits << ", AO " << c.ao.value << ", AO ch " << c.aoChannels
      << ", AO bits " << c.aoBits << ", triggers " << c.dig.value << c.analog.value << "}";
}

// The values are matched to Caps by position. Neighbours of the same type, such as the three
// modes, could be swapped without a compiler error. Row 39 gives 16 inputs, all three modes, gains
// 2, 16 bits, output with 2 channels of 12 bits, a digital trigger and no analog one.
Caps Expected(const PrintedRow& r) {
  return {r.ai,
          Has(r.modes, 'D'),
          Has(r.modes, 'N'),
          Has(r.modes, 'R'),
          r.gains,
          r.aiBits,
          VBool{r.ao == "yes" ? kTrue : kFalse},
          r.aoChannels,
          r.aoBits,
          Has(r.triggers, 'D'),
          Has(r.triggers, 'A')};
}

// What a code without a row must produce: 64 inputs in all three modes, gains 3, 12 bits, 2
// outputs of 12 bits and both triggers. The row for -1 has the same values.
const Caps kDefault{64, VBool{kTrue}, VBool{kTrue}, VBool{kTrue}, 3, 12, VBool{kTrue},
                    2,  12,           VBool{kTrue}, VBool{kTrue}};

// Must list the fields in the same order as Expected; a mismatch would compare one capability with
// another.
Caps Read(const KestrixDAQDevice& d) {
  return {d.NumAIChannels,    d.SupportsDIFFAI,  d.SupportsNRSEAI, d.SupportsRSEAI,
          d.AllowedAIGains,   d.InputResolution, d.SupportsAO,     d.NumAOChannels,
          d.OutputResolution, d.HasDigTrig,      d.HasAnalogTrig};
}

// A record as a previous board and the host left it: every field differs from any row.
KestrixDAQDevice Used() {
  KestrixDAQDevice d;
  d.Number = 7;
  // Distinguishes a name that was kept from one that was written: after a code below -1 this text
  // must still be there.
  d.DevType = "previous board";
  d.DevTypeCode = 4242;
  // 99 occurs in no row as a channel count or a resolution, so a lookup that skips one of these
  // fields can't pass by luck. The flags can't be chosen that way, as each has just two values.
  d.NumAIChannels = 99;
  d.AIMode = 2;
  d.AllowedAIGains = 9;
  d.ChannelString = "0:3";
  d.InputResolution = 99;
  d.NumAOChannels = 99;
  d.OutputResolution = 99;
  d.Supported = VBool{kTrue};
  return d;
}

// These fields belong to the host's setup, not to the board type. DevTypeCode stays 4242 although
// the lookup was given another code, so the lookup does not record its argument. DevType is absent
// here because a lookup may rewrite it.
void ExpectUntouched(const KestrixDAQDevice& d) {
  EXPECT_EQ(d.Number, 7);
  EXPECT_EQ(d.DevTypeCode, 4242);
  EXPECT_EQ(d.AIMode, 2);
  EXPECT_EQ(d.ChannelString, "0:3");
  EXPECT_EQ(d.Supported, VBool{kTrue});
}

TEST(Catalog, HoldsExactlyThePrintedRowsInOrder) {
  const auto rows = CatalogRows();
  // The sizes must agree before the loop, which uses one index for both tables.
  ASSERT_EQ(rows.size(), kPrinted.size());
  // Pins the size of the printed table too, so dropping the same row from both tables still fails.
  ASSERT_EQ(kPrinted.size(), 127u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].code, kPrinted[i].code) << "row " << i;
    // Compares addresses, not contents. This holds only if rows refers to the catalog's own
    // storage, and it also catches a duplicate code, since one search result can't equal two
    // positions.
    EXPECT_EQ(FindCatalogRow(kPrinted[i].code), &rows[i]) << kPrinted[i].code;
  }
}

TEST(Catalog, LookupWritesEachRowOverAnyPreviousValues) {
  // One record walks the whole table forward and back, so each lookup starts from another
  // board's values; a fresh-from-use record checks each row on its own.
  KestrixDAQDevice walker = Used();
  // Looks up one code twice, in a fresh record and in the shared walker, which is captured by
  // reference and so carries its values into the next call.
  auto check = [&](const PrintedRow& r) {
    KestrixDAQDevice d = Used();
    EXPECT_EQ(LookupDeviceType(d, r.code), 0);
    EXPECT_EQ(d.DevType, r.name) << r.code;
    EXPECT_EQ(Read(d), Expected(r)) << r.code;
    ExpectUntouched(d);
    EXPECT_EQ(LookupDeviceType(walker, r.code), 0);
    EXPECT_EQ(walker.DevType, r.name) << r.code;
    EXPECT_EQ(Read(walker), Expected(r)) << r.code;
  };
  for (const auto& r : kPrinted) check(r);
  // The way back gives each row its other neighbour as predecessor. Code 8 follows 7 on the way up
  // and 11 on the way down, so zeros must overwrite the 64 inputs of code 11.
  for (auto it = kPrinted.rbegin(); it != kPrinted.rend(); ++it) check(*it);
  // One check after all 254 lookups on the same record.
  ExpectUntouched(walker);
}

TEST(Catalog, CodesWithoutRowGetTheDefaultProfile) {
  // 3 and 9 fall into small gaps between rows, 100 into the large one between 91 and 200, 328 is
  // one past the last row, and INT32_MAX is the upper limit of the type.
  for (int32_t code : {3, 9, 100, 328, INT32_MAX}) {
    KestrixDAQDevice d = Used();
    // The default profile has analog output, so the flag starts false to prove that the lookup
    // sets it.
    d.SupportsAO = VBool{kFalse};
    EXPECT_EQ(LookupDeviceType(d, code), 0);
    EXPECT_EQ(d.DevType, "Unknown National Instruments Device") << code;
    EXPECT_EQ(Read(d), kDefault) << code;
    ExpectUntouched(d);
  }
}

TEST(Catalog, NegativeCodes) {
  KestrixDAQDevice d = Used();
  // -1 is an ordinary row with its own name, even though its capabilities equal the default
  // profile.
  EXPECT_EQ(LookupDeviceType(d, -1), 0);
  EXPECT_EQ(d.DevType, "Not a National Instruments Device");
  EXPECT_EQ(Read(d), kDefault);

  // Below -1 the capabilities are still reset to the default profile, but the name stays as it
  // was, unlike the unknown codes above, which get a name of their own.
  for (int32_t code : {-2, INT32_MIN}) {
    KestrixDAQDevice below = Used();
    EXPECT_EQ(LookupDeviceType(below, code), 0);
    EXPECT_EQ(below.DevType, "previous board") << code;
    EXPECT_EQ(Read(below), kDefault) << code;
    ExpectUntouched(below);
  }
}

}  // namespace
}  // namespace kx
