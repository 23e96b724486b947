#include "engine/channel_fields.h"

#include <string>

#include "automation/convert.h"
#include "automation/error.h"

namespace kx {

namespace {

template <class T>
std::optional<T> Fault(bool tolerant, const std::string& what, std::string_view channel) {
  if (!tolerant) {
    Raise(err::TypeMismatch, "Type mismatch: the " + what + " of channel \"" +
                                 std::string(channel) + "\" is not a number");
  }
  return std::nullopt;
}

template <class T>
std::optional<T> VoltageFault(bool tolerant, const Variant& value, const std::string& what,
                              std::string_view channel, const Locale& locale) {
  if (!tolerant) RaiseNotAVoltage(value, what, channel, locale);
  return std::nullopt;
}

// The element at index 0 of an array, whatever its lower bound; nothing when the array
// has none.
template <class A>
std::optional<Variant> ElementZero(const A& array) {
  // Turns index 0 into an offset from the lower bound: a bound of -2 gives offset 2, while a bound
  // of 1 gives -1, so there is no such element. Widening first keeps the negation from
  // overflowing.
  const int64_t index = -int64_t{array.lower};
  if (index < 0 || index >= static_cast<int64_t>(array.items.size())) return std::nullopt;
  return Variant(array.items[static_cast<size_t>(index)]);
}

std::optional<Variant> ElementZero(const Variant& data) {
  if (const auto* doubles = data.get<DoubleArray>()) return ElementZero(*doubles);
  // Needs data to be an array: whatever is not a DoubleArray is read as a VariantArray without a
  // check.
  return ElementZero(*data.get<VariantArray>());
}

}  // namespace

std::string ChannelName(const Collection& channels, int32_t position) {
  return channels.KeyAt(position).value_or("at position " + std::to_string(position));
}

// A number that is no 16-bit integer is an overflow, not a type mismatch: the user has
// the right kind of value and needs to know the range.
std::optional<int16_t> ChannelInteger(const Variant& value, const char* field,
                                      std::string_view channel, bool tolerant,
                                      const Locale& locale) {
  if (auto n = TryI2(value, locale)) return n;
  const std::optional<double> number = TryR8(value, locale);
  // With tolerant false, 40000 fails TryI2 but passes TryR8 and goes on to the overflow error,
  // while a text such as "abc" fails both and is a type mismatch. With tolerant true both give
  // nothing.
  if (!number || tolerant) return Fault<int16_t>(tolerant, field, channel);
  Raise(err::Overflow, "Overflow: the " + std::string(field) + " of channel \"" +
                           std::string(channel) + "\" is " + ToText(value, Locale::C()) +
                           ", outside the range -32768 to 32767");
}

int16_t RequiredInteger(const Variant& value, const char* field, std::string_view channel,
                        const Locale& locale) {
  // With tolerant false a failed conversion raises, so the optional holds a value here.
  return *ChannelInteger(value, field, channel, false, locale);
}

void RaiseNotAVoltage(const Variant& value, const std::string& what, std::string_view channel,
                      const Locale& locale) {
  const std::string* text = value.get<std::string>();
  if (text && ParseNumber(*text, locale)) {
    Raise(err::Overflow, "Overflow: the " + what + " of channel \"" + std::string(channel) +
                             "\" is " + *text + ", beyond the range of a double");
  }
  Raise(err::TypeMismatch, "Type mismatch: the " + what + " of channel \"" + std::string(channel) +
                               "\" is not a number");
}

std::optional<double> ChannelVoltage(const Variant& data, std::string_view channel, bool tolerant,
                                     const Locale& locale) {
  if (!data.isArray()) {
    if (auto v = TryR8(data, locale)) return v;
    return VoltageFault<double>(tolerant, data, "Data", channel, locale);
  }
  const auto element = ElementZero(data);
  if (!element) return Fault<double>(tolerant, "Data array element 0 (there is none)", channel);
  if (auto v = TryR8(*element, locale)) return v;
  return VoltageFault<double>(tolerant, *element, "Data array element 0", channel, locale);
}

}  // namespace kx
