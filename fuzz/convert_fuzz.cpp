// The variant conversions from text, under the C locale and under one whose decimal
// separator is a comma, and the number-to-text form back. The input is the text; its
// first eight bytes, read as a double, are converted too.
//
// What must hold besides "no fault": a conversion that fails says so by its empty
// result, never by a throw; a 16-bit or 32-bit result is the double result rounded half
// to even whenever that fits the type; and a number's text, read back, gives the same
// text again (ParseNumber itself reads an overflow as an infinity, for its callers to
// refuse; the conversions do refuse it).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "automation/convert.h"
#include "automation/variant.h"

namespace {

using namespace kx;

// The largest double that 15 significant digits show within the range of a double.
constexpr double kLargestShown = 1.79769313486231e308;

template <class T>
void CheckInteger(const std::optional<T>& integer, const std::optional<double>& real) {
  if (!real) return;
  const double rounded = RoundHalfEven(*real, 0);
  const bool fits =
      rounded >= std::numeric_limits<T>::min() && rounded <= std::numeric_limits<T>::max();
  if (fits != integer.has_value()) std::abort();
  if (fits && static_cast<double>(*integer) != rounded) std::abort();
}

// Text that a number is shown as reads back as a number shown the same way; only the
// largest doubles, whose 15 digits round beyond the range, read back as an overflow.
void CheckShown(double value, const Locale& locale) {
  const std::string shown = NumberToText(value, locale);
  if (!std::isfinite(value)) return;
  const std::optional<double> back = TryR8(Variant(shown), locale);
  if (!back) {
    if (std::fabs(value) < kLargestShown) std::abort();
    return;
  }
  if (NumberToText(*back, locale) != shown) std::abort();
}

void Convert(const Variant& v, const Locale& locale) {
  const std::optional<double> real = TryR8(v, locale);
  CheckInteger(TryI2(v, locale), real);
  CheckInteger(TryI4(v, locale), real);
  (void)TryText(v, locale);
  if (real) CheckShown(*real, locale);
  try {
    (void)ToBool(v, locale);
  } catch (const std::exception&) {
  }
  try {
    (void)FaceNumberText(v, locale);
  } catch (const std::exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  double number = 0.0;
  std::memcpy(&number, data, std::min(size, sizeof number));
  for (const Locale& locale : {Locale::C(), Locale::German()}) {
    Convert(Variant(text), locale);
    Convert(Variant(number), locale);
    CheckShown(number, locale);
    (void)RoundHalfEven(number, 4);
  }
  return 0;
}
