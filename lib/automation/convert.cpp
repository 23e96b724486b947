/*
 * Converts variants to integers, doubles, text and booleans under one set of rules. NumberOf reads
 * the number out of a variant, and the integer conversions round its result and then check the
 * range. The Try functions run the raising ones inside Attempt, so both families accept the same
 * values.
 */
#include "automation/convert.h"

#include <cmath>
#include <limits>

#include "automation/error.h"
#include "automation/text.h"

namespace kx {

namespace {

// The number a variant stands for; raises 13 when it has none, 6 for text beyond a double.
double NumberOf(const Variant& v, const Locale& locale) {
  switch (v.type()) {
    case VarType::Empty:
      return 0;
    case VarType::I2:
      return *v.get<int16_t>();
    case VarType::I4:
      return *v.get<int32_t>();
    case VarType::R8:
      return *v.get<double>();
    case VarType::Bool:
      return v.get<VBool>()->value;
    case VarType::BStr: {
      // ParseNumber returns an infinity for text that is too large, so the two failures part here:
      // "abc" raises 13 and "1e999" raises 6.
      const std::optional<double> n = ParseNumber(*v.get<std::string>(), locale);
      if (!n) Raise(err::TypeMismatch);
      if (!std::isfinite(*n)) Raise(err::Overflow);
      return *n;
    }
    default:
      Raise(err::TypeMismatch);
  }
}

// Nearest integer, a half to the even neighbour, whatever the floating-point rounding mode.
double RoundToEven(double x) {
  double r = std::floor(x);
  const double fraction = x - r;  // exact for every finite double
  // 2.5 floors to 2, which is even, and stays; 3.5 floors to 3 and goes up to 4. For -2.5 the
  // floor is -3 and fmod gives -1, so the test is against 0 and the result is -2.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(r, 2.0) != 0)) r += 1;
  return r;
}

template <class Int>
Int ToInteger(const Variant& v, const Locale& locale) {
  // Rounding comes before the range check: for int16_t, 32767.4 passes as 32767, while 32767.5
  // rounds to 32768 and raises 6.
  const double r = RoundToEven(NumberOf(v, locale));
  // Written so that NaN fails too.
  if (!(r >= std::numeric_limits<Int>::min() && r <= std::numeric_limits<Int>::max())) {
    Raise(err::Overflow);
  }
  return static_cast<Int>(r);
}

// Only an AutomationError becomes nullopt; another exception, such as std::bad_alloc, still
// reaches the caller.
template <class Fn>
auto Attempt(Fn fn) -> std::optional<decltype(fn())> {
  try {
    return fn();
  } catch (const AutomationError&) {
    return std::nullopt;
  }
}

}  // namespace

int16_t ToI2(const Variant& v, const Locale& locale) { return ToInteger<int16_t>(v, locale); }

int32_t ToI4(const Variant& v, const Locale& locale) { return ToInteger<int32_t>(v, locale); }

double ToR8(const Variant& v, const Locale& locale) { return NumberOf(v, locale); }

std::string ToText(const Variant& v, const Locale& locale) {
  switch (v.type()) {
    case VarType::Empty:
      return "";
    case VarType::I2:
      return std::to_string(*v.get<int16_t>());
    case VarType::I4:
      return std::to_string(*v.get<int32_t>());
    case VarType::R8:
      return NumberToText(*v.get<double>(), locale);
    case VarType::Bool:
      return v.get<VBool>()->value != kFalse ? "True" : "False";
    case VarType::BStr:
      return *v.get<std::string>();
    default:
      Raise(err::TypeMismatch);
  }
}

VBool ToBool(const Variant& v, const Locale& locale) {
  if (const VBool* b = v.get<VBool>()) return *b;
  if (const std::string* s = v.get<std::string>()) {
    // The words come first because ParseNumber would reject them. Other text falls through to
    // NumberOf, so "0.0" with a decimal point gives false and "yes" raises 13.
    const std::string_view word = TrimBlanks(*s);
    if (EqualsNoCase(word, "True")) return VBool{kTrue};
    if (EqualsNoCase(word, "False")) return VBool{kFalse};
  }
  return VBool{NumberOf(v, locale) != 0 ? kTrue : kFalse};
}

std::optional<int16_t> TryI2(const Variant& v, const Locale& locale) {
  return Attempt([&] { return ToI2(v, locale); });
}

std::optional<int32_t> TryI4(const Variant& v, const Locale& locale) {
  return Attempt([&] { return ToI4(v, locale); });
}

std::optional<double> TryR8(const Variant& v, const Locale& locale) {
  return Attempt([&] { return ToR8(v, locale); });
}

std::optional<std::string> TryText(const Variant& v, const Locale& locale) {
  return Attempt([&] { return ToText(v, locale); });
}

}  // namespace kx
