// The shell's command reader: a script's lines split into words, and each word read as
// a value and as a whole number. A line that is no command is refused with a syntax
// error, a number too large for i2: with "Overflow"; nothing else may escape, and a
// quoted word always stands for its own text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "automation/error.h"
#include "host/printed_forms.h"
#include "shell/script_values.h"
#include "shell/words.h"

namespace {

using namespace kx;
using namespace kx::host;
using namespace kx::shell;

void ReadWord(const Word& word) {
  try {
    const Variant v = ParseValue(word);
    if (word.quoted() && v != Variant(word.text)) std::abort();
    (void)PrintedForm(v);
  } catch (const SyntaxError&) {
  } catch (const AutomationError& e) {
    if (e.number() != err::Overflow) std::abort();
  }
  try {
    (void)ParseInteger(word);
  } catch (const SyntaxError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= script.size()) {
    const size_t end = std::min(script.find('\n', start), script.size());
    try {
      for (const Word& word : SplitWords(script.substr(start, end - start))) ReadWord(word);
    } catch (const SyntaxError&) {
    }
    start = end + 1;
  }
  return 0;
}
