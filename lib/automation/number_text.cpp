#include <charconv>

#include "automation/convert.h"

namespace kx {

char* NumberToChars(double value, const Locale& locale, char* out) {
  if (value == 0) {  // negative zero too
    *out = '0';
    return out + 1;
  }
  // Fifteen significant digits as printf's %.15g writes them, trailing zeros dropped;
  // to_chars does so without regard to the process's C locale.
  char* const end =
      std::to_chars(out, out + kNumberTextSize, value, std::chars_format::general, 15).ptr;
  for (char* c = out; c != end; ++c) {
    if (*c == '.') *c = locale.decimal;
    if (*c == 'e') *c = 'E';
  }
  return end;
}

std::string NumberToText(double value, const Locale& locale) {
  char buffer[kNumberTextSize];
  return std::string(buffer, NumberToChars(value, locale, buffer));
}

std::string FaceNumberText(const Variant& v, const Locale& locale) {
  return NumberToText(RoundHalfEven(ToR8(v, locale), 4), locale);
}

}  // namespace kx
