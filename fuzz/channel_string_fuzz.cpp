// The channel-string parser, fed through the ChannelString setter of one control that
// lives across inputs, so that each parse starts from the collection that the inputs
// before it left: records kept, renamed, replaced, and items that a host put there.
//
// An input is lines. A line is a channel string, unless its first byte asks for a
// host's change to the collection first:
//   \x01 TEXT   add the text as an item keyed by itself (not a channel record)
//   \x02 TEXT   set the first record's Number to the text
//   \x03        remove the first item
//   \x04        switch the user's locale between a point and a comma decimal
// A setter never raises, and every key of the collection finds its own item.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "automation/collection.h"
#include "automation/error.h"
#include "core/analog_io.h"
#include "devices/records.h"
#include "fuzz_site.h"

namespace {

using namespace kx;

struct Host {
  fuzz::FuzzSite site;
  std::shared_ptr<AnalogIO> control;
  int inputs = 0;

  Host() {
    site.script.board(1, 25);
    control = AnalogIO::Create(site);
    control->SetActiveDevice(Variant(int32_t{1}));
  }
};

// What a host does between two parses; a failure of its own (a duplicate key, an empty
// collection) is the host's, as a host sees it from the collection.
void HostChange(AnalogIO& control, fuzz::FuzzSite& site, char op, std::string_view rest) {
  const std::shared_ptr<Collection> channels = control.Channels();
  try {
    if (op == '\x01') {
      channels->Add(Variant(std::string(rest)), std::string(rest));
    } else if (op == '\x02') {
      if (auto record = ObjectAs<KestrixDAQChannel>(channels->At(1))) {
        record->Number = Variant(std::string(rest));
      }
    } else if (op == '\x03') {
      channels->Remove(Variant(int32_t{1}));
    } else {
      site.userLocale = site.userLocale.decimal == '.' ? Locale::German() : Locale::English();
    }
  } catch (const AutomationError&) {
  }
}

// Every item of the collection is where its key says.
void CheckCollection(const Collection& channels) {
  for (int32_t i = 1; i <= channels.Count(); ++i) {
    const std::optional<std::string>& key = channels.KeyAt(i);
    if (key && channels.FindKey(*key) != &channels.At(i)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The collection state goes on from input to input; now and then a fresh control
  // keeps what the host added from growing without end.
  static auto host = std::make_unique<Host>();
  if (++host->inputs % 512 == 0) host = std::make_unique<Host>();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= input.size()) {
    const size_t end = std::min(input.find('\n', start), input.size());
    const std::string_view line = input.substr(start, end - start);
    if (!line.empty() && line[0] >= '\x01' && line[0] <= '\x04') {
      HostChange(*host->control, host->site, line[0], line.substr(1));
    } else {
      host->control->SetChannelString(Variant(std::string(line)));
    }
    CheckCollection(*host->control->Channels());
    start = end + 1;
  }
  return 0;
}
