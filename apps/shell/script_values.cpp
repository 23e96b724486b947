#include "shell/script_values.h"

#include <limits>
#include <optional>
#include <string_view>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/text.h"

namespace kx::shell {

namespace {

constexpr std::string_view kI2Prefix = "i2:";

// Whether the text is written as a whole number: an optional sign, then digits only.
bool IsIntegerForm(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

template <class T>
bool Fits(double v) {
  // The limits of the 16-bit and 32-bit types used here are exact as doubles, so the comparison
  // does not round. NaN fails both tests.
  return v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
}

// Script numbers are written in the C locale, whatever the user's locale is.
std::optional<double> Number(std::string_view text) { return ParseNumber(text, Locale::C()); }

Variant ParseI2(std::string_view text) {
  // The form is checked first, so i2:1.5 is a syntax error while i2:40000 is well formed and
  // overflows.
  const std::optional<double> n = IsIntegerForm(text) ? Number(text) : std::nullopt;
  if (!n) throw SyntaxError("i2: must be followed by a whole number");
  if (!Fits<int16_t>(*n)) Raise(err::Overflow);
  return Variant(static_cast<int16_t>(*n));
}

// An integer that does not fit 32 bits is a double, as a numeric literal is.
Variant ParseNumberWord(std::string_view text) {
  const std::optional<double> n = Number(text);
  if (!n) throw SyntaxError("not a value: " + std::string(text));
  // 2147483647 becomes a 32-bit integer and 2147483648 a double. 2.0 stays a double because of how
  // it is written.
  if (IsIntegerForm(text) && Fits<int32_t>(*n)) return Variant(static_cast<int32_t>(*n));
  return Variant(*n);
}

Variant ParseList(std::string_view text) {
  // Drops the first and last characters, the brackets, so the text must be at least two characters
  // long. An empty list gives an array with no items.
  std::string_view inside = TrimBlanks(text.substr(1, text.size() - 2));
  std::vector<double> items;
  while (!inside.empty()) {
    const size_t comma = inside.find(',');
    const std::string_view item = TrimBlanks(inside.substr(0, comma));
    const std::optional<double> n = Number(item);
    if (!n) throw SyntaxError("a list holds numbers only: [" + std::string(inside) + "]");
    items.push_back(*n);
    if (comma == std::string_view::npos) break;
    inside = inside.substr(comma + 1);
    // Without this test [1,2,] would leave nothing after the last comma, end the loop and pass as
    // [1,2].
    if (TrimBlanks(inside).empty()) throw SyntaxError("a list ends with a comma");
  }
  return Variant(DoubleArray{0, std::move(items)});
}

}  // namespace

Variant ParseValue(const Word& word) {
  // Comes before the keywords, so "true" in quotes stays text.
  if (word.kind == Word::Kind::Quoted) return Variant(word.text);
  if (word.kind == Word::Kind::List) return ParseList(word.text);
  if (word.is("empty")) return Variant();
  if (word.is("null")) return Variant::Null();
  if (word.is("nothing")) return Variant::Nothing();
  if (word.is("true")) return Variant::Boolean(true);
  if (word.is("false")) return Variant::Boolean(false);
  // A bare i2: with nothing after it is not longer than the prefix, so it goes on to the number
  // parser.
  if (word.text.size() > kI2Prefix.size() &&
      EqualsNoCase(std::string_view(word.text).substr(0, kI2Prefix.size()), kI2Prefix)) {
    return ParseI2(std::string_view(word.text).substr(kI2Prefix.size()));
  }
  return ParseNumberWord(word.text);
}

int32_t ParseInteger(const Word& word) {
  const std::optional<double> n =
      word.kind == Word::Kind::Bare && IsIntegerForm(word.text) ? Number(word.text) : std::nullopt;
  // Stricter than ParseValue: 1e3, 2.0 and quoted digits are refused, and a number beyond 32 bits
  // is a syntax error too, not a double.
  if (!n || !Fits<int32_t>(*n)) throw SyntaxError("not a whole number: " + word.text);
  return static_cast<int32_t>(*n);
}

}  // namespace kx::shell
