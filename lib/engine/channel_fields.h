#pragma once

#include <cstdint>
#include <optional>

#include "automation/locale.h"
#include "automation/variant.h"

namespace kx {

// The engine's reading of a channel record's fields. Before a run is tolerant a field
// that does not convert ends the run with an error naming the channel and the field;
// once tolerant these return nothing and the caller skips the whole record.
std::optional<int16_t> ChannelInteger(const Variant& value, const char* field, int32_t position,
                                      bool tolerant, const Locale& locale);
// The voltage to send: element 0 of an array, otherwise the value itself.
std::optional<double> ChannelVoltage(const Variant& data, int32_t position, bool tolerant,
                                     const Locale& locale);

}  // namespace kx
