#pragma once

#include <cstdint>
#include <string_view>

#include "automation/dispatch.h"
#include "automation/variant.h"

namespace kx::host {

// The host's late-bound calls: by name through the object's type information, or by
// DISPID for the standard collection. Each raises the call's automation error.
Variant Get(Dispatch& object, std::string_view name);
void Put(Dispatch& object, std::string_view name, const Variant& value);
void PutRef(Dispatch& object, std::string_view name, const Variant& reference);
Variant Call(Dispatch& object, std::string_view name);

// A property that holds an object; raises "Object required" (424) for any other value
// and for Nothing.
ObjectRef GetObject(Dispatch& object, std::string_view name);

// The standard collection's Item (by 1-based position or by key) and Count.
ObjectRef ItemOf(Dispatch& collection, const Variant& index);
int32_t CountOf(Dispatch& collection);

}  // namespace kx::host
