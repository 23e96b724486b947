// The variant conversions from text, under the C locale and under one whose decimal
// separator is a comma, and the number-to-text form back. The input is the text; its
// first eight bytes, read as a double, are converted too.
//
// What must hold besides "no fault": a conversion that fails says so by its empty
// result, never by a throw; a 16-bit or 32-bit result is the double result rounded half
// to even whenever that fits the type; and a number's text, read back, gives the same
// text again.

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

template <class T>
void CheckInteger(const std::optional<T>& integer, const std::optional<double>& real) {
  if (!real) return;
  const double rounded = RoundHalfEven(*real, 0);
  const bool fits =
      rounded >= std::numeric_limits<T>::min() && rounded <= std::numeric_limits<T>::max();
  if (fits != integer.has_value()) std::abort();
  if (fits && static_cast<double>(*integer) != rounded) std::abort();
}

// Text that a number is shown as reads back as a number shown the same way.
void CheckShown(double value, const Locale& locale) {
  const std::string shown = NumberToText(value, locale);
  if (!std::isfinite(value)) return;
  const std::optional<double> back = ParseNumber(shown, locale);
  if (!back || NumberToText(*back, locale) != shown) std::abort();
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
