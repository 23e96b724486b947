#include "channels/channel_index.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kx {
namespace {

// Only the one plain way of writing a 16-bit number is taken: a key can match such a
// text without regard to case only by being that very text.
TEST(PlainNumber, TakesOnlyThePlainDecimalOfA16BitNumber) {
  struct Case {
    const char* text;
    std::optional<int16_t> number;
  };
  const std::vector<Case> cases{
      {"0", 0},      {"7", 7},       {"-7", -7},     {"32767", 32767}, {"-32768", -32768},
      {"32768", {}}, {"-32769", {}}, {"100000", {}}, {"-0", {}},       {"07", {}},
      {"-07", {}},   {"+7", {}},     {" 7", {}},     {"7 ", {}},       {"", {}},
      {"-", {}},     {"7.0", {}},    {"1E0", {}},    {"0x7", {}},      {"--7", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlainNumber(c.text), c.number) << '"' << c.text << '"';
    if (c.number) {
      EXPECT_EQ(PlainText(*c.number), c.text);
    }
  }
}

}  // namespace
}  // namespace kx
