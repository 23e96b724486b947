#pragma once

#include <string_view>

#include "automation/variant.h"
#include "kestrix/value.h"

namespace kestrix::sdk {

kx::Variant ToVariant(const Value& value);
// Raises Error 13 for what a Value cannot hold: an object or an array, which the SDK
// reaches through its own calls (channels()).
Value FromVariant(const kx::Variant& variant, std::string_view name);

}  // namespace kestrix::sdk
