// The document loader: any bytes, as a file's text. A malformed document is refused
// with "Bad document" naming the file; a document that is read restores a control
// without a fault and, written again, reads back to the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "automation/error.h"
#include "automation/property_bag.h"
#include "core/analog_io.h"
#include "fuzz_site.h"
#include "host/document.h"

namespace {

using namespace kx;

constexpr std::string_view kSource = "fuzz.json";

std::optional<host::Document> Parse(std::string_view text) {
  try {
    return host::ParseDocument(text, kSource);
  } catch (const AutomationError& e) {
    if (e.number() != host::kBadDocument || !e.description().starts_with(kSource)) std::abort();
    return std::nullopt;
  }
}

struct Host {
  fuzz::FuzzSite site;
  std::shared_ptr<AnalogIO> control;
  Host() {
    site.script.board(1, 25);
    site.script.board(2, 50);
    control = AnalogIO::Create(site);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Host host;
  const std::optional<host::Document> doc =
      Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!doc) return 0;
  for (const host::ControlSettings& c : doc->controls) {
    host.control->ReadProperties(MemoryPropertyBag(c.entries));
  }
  std::string saved;
  try {
    saved = host::SerializeDocument(*doc);
  } catch (const AutomationError&) {
    // Every value that a document was read with can be written again.
    std::abort();
  }
  const std::optional<host::Document> again = Parse(saved);
  if (!again || host::SerializeDocument(*again) != saved) std::abort();
  return 0;
}
