/*
 * Compares two variants as numbers when both convert to one, and otherwise as text; if either has
 * no text form, they count as different.
 */
#include "host/property_took.h"

#include <optional>
#include <string>

#include "automation/convert.h"

namespace kx::host {

bool Took(const Variant& now, const Variant& given) {
  const std::optional<double> asked = TryR8(given, Locale::C());
  const std::optional<double> held = TryR8(now, Locale::C());
  // The comparison is exact, without tolerance, and ignores the types: I4 7 equals R8 7.
  if (asked && held) return *asked == *held;
  const std::optional<std::string> text = TryText(now, Locale::C());
  const std::optional<std::string> wanted = TryText(given, Locale::C());
  return text && wanted && *text == *wanted;
}

}  // namespace kx::host
