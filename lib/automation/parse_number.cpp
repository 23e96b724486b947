#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "automation/convert.h"
#include "automation/text.h"

namespace kx {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// from_chars leaves the value alone when it is out of range; this tells whether the
// written number (digits with '.', then "e" and the exponent) is too large rather than
// too small, from the decimal position of its first significant digit.
bool TooLarge(std::string_view normal) {
  const size_t e = normal.find('e');
  const std::string_view mantissa = normal.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    const std::string_view written = normal.substr(e + 1);
    const bool negative = !written.empty() && written[0] == '-';
    for (char c : written) {
      if (IsDigit(c) && exponent < 1'000'000) exponent = exponent * 10 + (c - '0');
    }
    if (negative) exponent = -exponent;
  }
  const size_t point = std::min(mantissa.find('.'), mantissa.size());
  const size_t first = mantissa.find_first_of("123456789");
  const long long position = first < point
                                 ? static_cast<long long>(point - first) - 1
                                 : static_cast<long long>(point) - static_cast<long long>(first);
  return position + exponent > 0;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text, const Locale& locale) {
  text = TrimBlanks(text);
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // The number rewritten with '.' as separator, for from_chars.
  std::string normal;
  int digits = 0;
  bool separator = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      normal += c;
      ++digits;
    } else if (c == locale.decimal && !separator) {
      separator = true;
      normal += '.';
    } else {
      break;
    }
  }
  if (digits == 0) return std::nullopt;

  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    normal += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) normal += text[i++];
    int exponentDigits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++exponentDigits) normal += text[i];
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;

  double value = 0;
  const char* end = normal.data() + normal.size();
  const auto [stop, ec] = std::from_chars(normal.data(), end, value);
  if (ec == std::errc::result_out_of_range) {
    value = TooLarge(normal) ? HUGE_VAL : 0.0;
  } else if (ec != std::errc{} || stop != end) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace kx
