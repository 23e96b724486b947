#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "automation/convert.h"

namespace kx {

namespace {

// The shortest decimal digits that read back as the magnitude, and the power of ten of
// the first digit: 0.00125 gives "125" and -3.
struct Decimal {
  std::string digits;
  long long exponent = 0;
};

Decimal ShortestDecimal(double magnitude) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t e = text.find('e');
  Decimal d;
  d.digits += text[0];
  if (e > 1) d.digits.append(text.substr(2, e - 2));
  const bool negative = text[e + 1] == '-';
  for (char c : text.substr(e + 2)) d.exponent = d.exponent * 10 + (c - '0');
  if (negative) d.exponent = -d.exponent;
  return d;
}

void Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

// Rounds the decimal the double stands for (its shortest round-trip digits), not its
// binary expansion: 0.00005 is a half at 4 places although the double lies just above it.
double RoundHalfEven(double value, int decimals) {
  if (!std::isfinite(value) || value == 0) return value;
  const Decimal d = ShortestDecimal(std::fabs(value));
  const long long keep = d.exponent + decimals + 1;  // digits left of the rounding place
  if (keep >= static_cast<long long>(d.digits.size())) return value;
  if (keep < 0) return std::copysign(0.0, value);

  std::string kept = d.digits.substr(0, static_cast<size_t>(keep));
  const std::string_view rest = std::string_view(d.digits).substr(kept.size());
  const bool aboveHalf = rest.find_first_not_of('0', 1) != std::string_view::npos;
  const bool oddKept = !kept.empty() && (kept.back() - '0') % 2 == 1;
  if (rest[0] > '5' || (rest[0] == '5' && (aboveHalf || oddKept))) Increment(kept);
  if (kept.empty()) return std::copysign(0.0, value);

  const std::string text = kept + "e" + std::to_string(-static_cast<long long>(decimals));
  double rounded = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), rounded);
  if (result.ec == std::errc::result_out_of_range)
    rounded = HUGE_VAL;  // rounded up past the largest
  return std::copysign(rounded, value);
}

}  // namespace kx
