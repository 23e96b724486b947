/*
 * Pins down how a Variant becomes a 16-bit or 32-bit integer, a double, text or a boolean under a
 * given locale. The integer tests run tables of input, locale, expected value and expected error,
 * while the others state their cases directly. A conversion that cannot be done raises an
 * AutomationError, read here through ErrorOf, and the Try forms return an empty optional instead.
 */
#include "automation/convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

#include "automation/collection.h"
#include "automation/raises.h"

namespace kx {
namespace {

using testing::ErrorOf;

// A C++ bool must not slip into a variant as a 32-bit integer: booleans are made with
// Variant::Boolean, which stores the automation's -1 and 0.
static_assert(!std::is_constructible_v<Variant, bool>);

TEST(Convert, BooleansAreSixteenBitMinusOneAndZero) {
  EXPECT_EQ(Variant::Boolean(true).type(), VarType::Bool);
  EXPECT_EQ(ToI4(Variant::Boolean(true), Locale::English()), -1);
  EXPECT_EQ(ToI4(Variant::Boolean(false), Locale::English()), 0);
}

// At namespace scope these can be used inside the captureless lambdas handed to ErrorOf below.
const Locale kEn = Locale::English();
const Locale kDe = Locale::German();

// Labels a failing row. Inputs without a text form, such as Null or an array, show their type name
// alone.
std::string Describe(const Variant& v) {
  return std::string(TypeName(v.type())) + " " + TryText(v, kEn).value_or("");
}

// A conversion either gives `value` or raises `error`.
struct IntCase {
  Variant in;
  Locale locale;
  // Rows that expect an error hold 0 here, because the result variable starts at 0 and a raise
  // skips its assignment.
  int32_t value;
  int32_t error;
};

// Halves go to the even neighbour and the range is checked after rounding: -32768.5 becomes -32768
// and fits, while 32767.5 becomes 32768 and overflows. An empty Variant counts as 0, but an empty
// string is a type mismatch. Text that is a number too large for the type, such as "1e400", is an
// overflow, not a mismatch.
TEST(Convert, ToI2) {
  const IntCase cases[] = {
      {2.5, kEn, 2, 0},
      {3.5, kEn, 4, 0},
      {-2.5, kEn, -2, 0},
      {2.5000001, kEn, 3, 0},
      {"7", kEn, 7, 0},
      {" \t 7 \t", kEn, 7, 0},
      {"2,5", kDe, 2, 0},
      {"2.5", kDe, 0, err::TypeMismatch},
      {"2,5", kEn, 0, err::TypeMismatch},
      {"1e3", kEn, 1000, 0},
      {"-.5", kEn, 0, 0},
      {Variant::Boolean(true), kEn, -1, 0},
      {Variant::Boolean(false), kEn, 0, 0},
      {Variant(), kEn, 0, 0},
      {Variant::Null(), kEn, 0, err::TypeMismatch},
      {"", kEn, 0, err::TypeMismatch},
      {"abc", kEn, 0, err::TypeMismatch},
      {"7x", kEn, 0, err::TypeMismatch},
      {"1 000", kEn, 0, err::TypeMismatch},
      {DoubleArray{0, {1.0}}, kEn, 0, err::TypeMismatch},
      {Collection::Create(), kEn, 0, err::TypeMismatch},
      {Variant::Nothing(), kEn, 0, err::TypeMismatch},
      {int16_t{32767}, kEn, 32767, 0},
      {int32_t{32768}, kEn, 0, err::Overflow},
      {-32768.0, kEn, -32768, 0},
      {-32768.5, kEn, -32768, 0},
      {-32769.0, kEn, 0, err::Overflow},
      {32767.5, kEn, 0, err::Overflow},
      {"32767.5", kEn, 0, err::Overflow},
      {std::nan(""), kEn, 0, err::Overflow},
      {HUGE_VAL, kEn, 0, err::Overflow},
      {"1e400", kEn, 0, err::Overflow},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(Describe(c.in));
    int16_t got = 0;
    EXPECT_EQ(ErrorOf([&] { got = ToI2(c.in, c.locale); }), c.error);
    EXPECT_EQ(got, c.value);
    // The Try form must have a value exactly when the raising form succeeds.
    EXPECT_EQ(TryI2(c.in, c.locale).has_value(), c.error == 0);
  }
}

// The same rounding at the 32-bit limits: 2147483647.5 would become 2147483648 and overflows,
// while -2147483648.5 goes to the even -2147483648, the lowest value that fits.
TEST(Convert, ToI4) {
  const IntCase cases[] = {
      {2147483647.0, kEn, 2147483647, 0},
      {2147483647.5, kEn, 0, err::Overflow},
      {2147483648.0, kEn, 0, err::Overflow},
      {-2147483648.0, kEn, std::numeric_limits<int32_t>::min(), 0},
      {-2147483648.5, kEn, std::numeric_limits<int32_t>::min(), 0},
      {-2147483649.0, kEn, 0, err::Overflow},
      {"-2147483649", kEn, 0, err::Overflow},
      {"  40000 ", kEn, 40000, 0},
      {int16_t{-5}, kEn, -5, 0},
  };
  for (const IntCase& c : cases) {
    int32_t got = 0;
    SCOPED_TRACE(Describe(c.in));
    EXPECT_EQ(ErrorOf([&] { got = ToI4(c.in, c.locale); }), c.error);
    EXPECT_EQ(got, c.value);
  }
}

TEST(Convert, ToR8KeepsFractionsAndReadsTheLocale) {
  EXPECT_EQ(ToR8("1,5", kDe), 1.5);
  EXPECT_EQ(ToR8(" -1.25e-2 ", kEn), -0.0125);
  EXPECT_EQ(ToR8("5.", kEn), 5.0);
  EXPECT_EQ(ToR8(Variant::Boolean(true), kEn), -1.0);
  EXPECT_EQ(ToR8(Variant(), kEn), 0.0);
  // A number too small for a double reads as 0 and raises nothing.
  EXPECT_EQ(ToR8("1e-400", kEn), 0.0);
  EXPECT_EQ(ErrorOf([] { ToR8("1.5", kDe); }), err::TypeMismatch);
  EXPECT_EQ(ErrorOf([] { ToR8("1e", kEn); }), err::TypeMismatch);
  EXPECT_EQ(ErrorOf([] { ToR8(".", kEn); }), err::TypeMismatch);
  EXPECT_EQ(ErrorOf([] { ToR8("1.2.3", kEn); }), err::TypeMismatch);
  EXPECT_EQ(ErrorOf([] { ToR8("1e-5e", kEn); }), err::TypeMismatch);
  // C library parsers such as strtod accept this word as infinity, so it has to be refused
  // explicitly or by a stricter parser.
  EXPECT_EQ(ErrorOf([] { ToR8("inf", kEn); }), err::TypeMismatch);
  EXPECT_FALSE(TryR8(Variant::Null(), kEn));
}

TEST(Convert, ToText) {
  EXPECT_EQ(ToText(Variant(), kEn), "");
  EXPECT_EQ(ToText(Variant::Boolean(true), kEn), "True");
  EXPECT_EQ(ToText(Variant::Boolean(false), kEn), "False");
  EXPECT_EQ(ToText(int16_t{-7}, kEn), "-7");
  EXPECT_EQ(ToText(int32_t{100000}, kEn), "100000");
  EXPECT_EQ(ToText(1.5, kDe), "1,5");
  // Text passes through untrimmed, unlike text that is read as a number.
  EXPECT_EQ(ToText(" as is ", kEn), " as is ");
  EXPECT_EQ(ErrorOf([] { ToText(Variant::Null(), kEn); }), err::TypeMismatch);
  EXPECT_FALSE(TryText(VariantArray{}, kEn));
}

TEST(Convert, ToBool) {
  EXPECT_EQ(ToBool(0.0, kEn).value, kFalse);
  // The fraction counts: rounding to an integer first would give 0 and so False.
  EXPECT_EQ(ToBool(0.25, kEn).value, kTrue);
  EXPECT_EQ(ToBool(int16_t{2}, kEn).value, kTrue);
  EXPECT_EQ(ToBool(" tRUe ", kEn).value, kTrue);
  EXPECT_EQ(ToBool("FALSE", kEn).value, kFalse);
  // Text that is neither True nor False is tried as a number in the locale, so the German "0,0" is
  // zero and "yes" below is a mismatch.
  EXPECT_EQ(ToBool("0,0", kDe).value, kFalse);
  EXPECT_EQ(ToBool(Variant(), kEn).value, kFalse);
  EXPECT_EQ(ErrorOf([] { ToBool("yes", kEn); }), err::TypeMismatch);
  EXPECT_EQ(ErrorOf([] { ToBool(Variant::Null(), kEn); }), err::TypeMismatch);
}

}  // namespace
}  // namespace kx
