#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "automation/locale.h"
#include "automation/variant.h"

namespace kx {

// The automation conversion rules, in one place. Every caller converts through these.
// Numbers become integers by rounding halves to the even neighbour; text is read as a
// number in the user's locale with surrounding blanks ignored; true is -1; empty is 0 or
// "". A value that cannot be read raises "Type mismatch" (13), one outside the target's
// range "Overflow" (6).
int16_t ToI2(const Variant& v, const Locale& locale);
int32_t ToI4(const Variant& v, const Locale& locale);
double ToR8(const Variant& v, const Locale& locale);
std::string ToText(const Variant& v, const Locale& locale);
// Booleans: a number is true when it is not 0; the texts "True" and "False" (any case)
// and numeric text are read too. The result is the automation boolean.
VBool ToBool(const Variant& v, const Locale& locale);

// The same, returning nothing instead of raising: for the many places where a failed
// conversion has a fixed fallback.
std::optional<int16_t> TryI2(const Variant& v, const Locale& locale);
std::optional<int32_t> TryI4(const Variant& v, const Locale& locale);
std::optional<double> TryR8(const Variant& v, const Locale& locale);
std::optional<std::string> TryText(const Variant& v, const Locale& locale);

// Reads text as a number: blanks around it, an optional sign, digits with at most one
// decimal separator of the locale, an optional exponent. Nothing else is a number.
std::optional<double> ParseNumber(std::string_view text, const Locale& locale);

// A number as the user sees it: shortest form with up to 15 significant digits, the
// locale's decimal separator, no grouping ("1.5", "10000", "1E-07").
std::string NumberToText(double value, const Locale& locale);

// NumberToText's text written at `out`, which has room for kNumberTextSize characters,
// without making a string; returns the end of what it wrote. For tables of many numbers.
inline constexpr size_t kNumberTextSize = 32;
char* NumberToChars(double value, const Locale& locale, char* out);

// Rounds to the given number of decimal places, halves to the even neighbour.
double RoundHalfEven(double value, int decimals);

// A value rounded to 4 decimal places and written as text, as the face shows channel
// data. Raises "Type mismatch" for a value without a number (an array, an object).
std::string FaceNumberText(const Variant& v, const Locale& locale);

}  // namespace kx
