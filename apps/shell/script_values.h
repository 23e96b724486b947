#pragma once

#include "automation/variant.h"
#include "shell/words.h"

namespace kx::shell {

// The variant that a VALUE word of a script stands for: empty, null, nothing, true,
// false, "text", 12 (32-bit), i2:12 (16-bit), 2.5 (double), [1.5, -2] (array of doubles
// with lower bound 0). Raises SyntaxError for a word that is no value, and "Overflow"
// for an i2: number outside the 16-bit range.
Variant ParseValue(const Word& word);

// A whole number written in a script (a position, a size, a count): an optional sign
// and digits, within 32 bits. Raises SyntaxError otherwise.
int32_t ParseInteger(const Word& word);

}  // namespace kx::shell
