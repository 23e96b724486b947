#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "automation/collection.h"
#include "automation/locale.h"
#include "automation/variant.h"

namespace kx {

// The engine's reading of a channel record's fields. Before a run is tolerant a field
// that does not convert ends the run with an error naming the channel and the field;
// once tolerant these return nothing and the caller skips the whole record. The
// channel is named by its text in the channel string.
// How errors name the channel at a position: its key, else its position.
std::string ChannelName(const Collection& channels, int32_t position);

std::optional<int16_t> ChannelInteger(const Variant& value, const char* field,
                                      std::string_view channel, bool tolerant,
                                      const Locale& locale);
// The same where the run cannot be tolerant yet: a field that does not convert ends it.
int16_t RequiredInteger(const Variant& value, const char* field, std::string_view channel,
                        const Locale& locale);
// Ends the run for a value of `what` ("Data", "Data array element 3") that is no
// voltage: text that reads as a number beyond a double's range is an overflow, as in
// every other conversion of the control; any other value is a type mismatch.
[[noreturn]] void RaiseNotAVoltage(const Variant& value, const std::string& what,
                                   std::string_view channel, const Locale& locale);
// The voltage to send: element 0 of an array, otherwise the value itself.
std::optional<double> ChannelVoltage(const Variant& data, std::string_view channel, bool tolerant,
                                     const Locale& locale);

}  // namespace kx
