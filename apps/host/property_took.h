#pragma once

#include "automation/variant.h"

namespace kx::host {

// Whether a property now holds what a host gave it: the same number, or the same text.
// A setter never fails; it keeps its own fallback instead, which this tells apart.
bool Took(const Variant& now, const Variant& given);

}  // namespace kx::host
