/*
 * Tests how numbers are written as text and how they are rounded. NumberToText gives up to fifteen
 * significant digits with the locale's decimal sign, RoundHalfEven rounds to a number of decimals,
 * and FaceNumberText gives text rounded to four places.
 */
#include <gtest/gtest.h>

#include "automation/convert.h"
#include "automation/raises.h"

namespace kx {
namespace {

using testing::ErrorOf;

// Fifteen digits hide binary noise: 0.1 + 0.2 shows as 0.3. Fifteen whole digits are still written
// out, while 1e15 has sixteen and takes an exponent.
TEST(NumberText, ShortestFormWithFifteenDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {10000, "10000"},
      {1.5, "1.5"},
      {-2, "-2"},
      {-0.0, "0"},
      {1.0 / 3, "0.333333333333333"},
      {0.1 + 0.2, "0.3"},
      {0.0001, "0.0001"},
      {1e-7, "1E-07"},
      {-1.25e-5, "-1.25E-05"},
      {1e20, "1E+20"},
      {1e15, "1E+15"},
      {123456789012345.0, "123456789012345"},
      {1.5e300, "1.5E+300"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberToText(c.value, Locale::English()), c.text) << c.value;
  }
  EXPECT_EQ(NumberToText(-1.5, Locale::German()), "-1,5");
  EXPECT_EQ(NumberToText(2.5e-9, Locale::German()), "2,5E-09");
}

TEST(NumberText, TextReadsBackToTheSameNumber) {
  for (double v : {0.1, 1.0 / 3, 1e-7, 1e20, -123.456, 6.02214076e23}) {
    const Locale de = Locale::German();
    // Compared with the written text, not with v, since 1.0 / 3 loses digits when written.
    EXPECT_EQ(ParseNumber(NumberToText(v, de), de), std::stod(NumberToText(v, Locale::C())));
  }
}

// Ties are judged on the decimal form, although 0.00015 has no exact binary value: 1.5 units go to
// 2. With -2 decimals, 1250 is 12.5 hundreds and becomes 1200.
TEST(RoundHalfEven, RoundsTheDecimalTheNumberShows) {
  const struct {
    double value;
    int decimals;
    double rounded;
  } cases[] = {
      {1.23456, 4, 1.2346}, {0.00005, 4, 0.0},
      {0.00015, 4, 0.0002}, {0.000151, 4, 0.0002},
      {-0.00005, 4, -0.0},  {2.5, 0, 2.0},
      {3.5, 0, 4.0},        {-2.5, 0, -2.0},
      {9.99995, 4, 10.0},   {0.123449999, 4, 0.1234},
      {1e20, 4, 1e20},      {1250, -2, 1200},
      {1.0 / 3, 4, 0.3333}, {2.00004, 4, 2.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.value, c.decimals), c.rounded) << c.value << " at " << c.decimals;
  }
}

TEST(FaceNumberText, RoundsToFourPlaces) {
  EXPECT_EQ(FaceNumberText(1.23456, Locale::English()), "1.2346");
  // Rounds to zero and must not keep its minus sign.
  EXPECT_EQ(FaceNumberText(-0.00004, Locale::English()), "0");
  EXPECT_EQ(FaceNumberText(Variant(), Locale::English()), "0");
  EXPECT_EQ(FaceNumberText(int16_t{3}, Locale::German()), "3");
  EXPECT_EQ(FaceNumberText("2,71828", Locale::German()), "2,7183");
  EXPECT_EQ(ErrorOf([] { FaceNumberText(DoubleArray{0, {1.0}}, Locale::C()); }), err::TypeMismatch);
  EXPECT_EQ(ErrorOf([] { FaceNumberText(Variant::Null(), Locale::C()); }), err::TypeMismatch);
}

}  // namespace
}  // namespace kx
