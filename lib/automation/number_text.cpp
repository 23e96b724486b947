#include <charconv>

#include "automation/convert.h"

namespace kx {

std::string NumberToText(double value, const Locale& locale) {
  if (value == 0) return "0";  // negative zero too
  // Fifteen significant digits as printf's %.15g writes them, trailing zeros dropped;
  // to_chars does so without regard to the process's C locale.
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string text(buffer, result.ptr);
  for (char& c : text) {
    if (c == '.') c = locale.decimal;
    if (c == 'e') c = 'E';
  }
  return text;
}

std::string FaceNumberText(const Variant& v, const Locale& locale) {
  return NumberToText(RoundHalfEven(ToR8(v, locale), 4), locale);
}

}  // namespace kx
