#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "automation/collection.h"
#include "automation/convert.h"
#include "automation/run_step.h"
#include "core/analog_io.h"
#include "devices/records.h"

namespace kx {

namespace {

// A record's Number is a 16-bit integer, so only numbers in this window can be channels.
constexpr int32_t kLowestChannel = std::numeric_limits<int16_t>::min();
constexpr int32_t kHighestChannel = std::numeric_limits<int16_t>::max();
// A list may repeat its items without end; room made ahead for it stays bounded.
constexpr size_t kRoomAtMost = size_t{1} << 17;

std::shared_ptr<KestrixDAQChannel> NewChannel(int16_t number) {
  auto record = std::make_shared<KestrixDAQChannel>();
  record->Number = Variant(number);
  record->Data = Variant(0.0);
  record->AIGain = Variant(int16_t{1});
  return record;
}

// The channels that one parse names, under the texts the string writes them with. A
// channel that the collection holds already keeps its record, data and gain included.
class NamedChannels {
 public:
  NamedChannels(Collection& channels, const Locale& locale)
      : channels_(channels), locale_(locale) {}

  // Makes room for about n channels at once rather than growing step by step.
  void expect(size_t n) {
    texts_.reserve(n);
    channels_.Reserve(static_cast<size_t>(channels_.Count()) + n);
  }

  void add(std::string text, int16_t number) {
    if (const Variant* existing = channels_.FindKey(text)) {
      if (const ObjectRef* record = existing->get<ObjectRef>()) renamed_.insert(record->get());
    } else {
      channels_.Add(Variant(NewChannel(number)), text);
    }
    texts_.insert(std::move(text));
  }

  // An item that is not a 16-bit number names no channel and is skipped.
  void addItem(std::string text) {
    if (const std::optional<int16_t> number = TryI2(Variant(text), locale_)) {
      add(std::move(text), *number);
    }
  }

  bool namesText(const std::string& text) const { return texts_.contains(text); }
  // Whether the string names the record again, under a key the collection matches.
  bool namesRecord(const Dispatch* record) const { return renamed_.contains(record); }

 private:
  Collection& channels_;
  const Locale& locale_;
  std::unordered_set<std::string> texts_;
  std::unordered_set<const Dispatch*> renamed_;
};

// The records before the parse with their numbers as text, in collection order. An item
// that is not a channel record, or a Number without a text, is left out: the parse never
// removes what it cannot match.
using PreviousChannels = std::vector<std::pair<const Dispatch*, std::string>>;

PreviousChannels NumberTexts(const Collection& channels, const Locale& locale) {
  PreviousChannels previous;
  previous.reserve(static_cast<size_t>(channels.Count()));
  for (int32_t position = 1; position <= channels.Count(); ++position) {
    const std::shared_ptr<KestrixDAQChannel> record =
        ObjectAs<KestrixDAQChannel>(channels.At(position));
    if (!record) continue;
    if (std::optional<std::string> text = TryText(record->Number, locale)) {
      previous.emplace_back(record.get(), std::move(*text));
    }
  }
  return previous;
}

// Items between commas; an empty item, or one holding a colon (ranges do not mix into a
// list), is skipped.
void NameList(std::string_view s, NamedChannels& named) {
  named.expect(
      std::min<size_t>(static_cast<size_t>(std::count(s.begin(), s.end(), ',')) + 1, kRoomAtMost));
  size_t start = 0;
  for (;;) {
    const size_t comma = s.find(',', start);
    const std::string_view item =
        s.substr(start, comma == std::string_view::npos ? comma : comma - start);
    if (!item.empty() && item.find(':') == std::string_view::npos) named.addItem(std::string(item));
    if (comma == std::string_view::npos) return;
    start = comma + 1;
  }
}

// A:B walks from A to B in either direction; equal ends name nothing. The ends are 32-bit,
// but the walk covers only the part of the range that 16-bit channel numbers can reach,
// so a range such as 0:2000000000 stays as cheap as 0:32767.
void NameRange(std::string_view s, size_t colon, NamedChannels& named, const Locale& locale) {
  const std::optional<int32_t> a = TryI4(Variant(std::string(s.substr(0, colon))), locale);
  const std::optional<int32_t> b = TryI4(Variant(std::string(s.substr(colon + 1))), locale);
  if (!a || !b || *a == *b) return;
  if (std::max(*a, *b) < kLowestChannel || std::min(*a, *b) > kHighestChannel) return;
  const int32_t step = *b > *a ? 1 : -1;
  const int32_t first = std::clamp(*a, kLowestChannel, kHighestChannel);
  const int32_t last = std::clamp(*b, kLowestChannel, kHighestChannel);
  named.expect(static_cast<size_t>(std::abs(last - first)) + 1);
  for (int32_t k = first;; k += step) {
    const Variant number(static_cast<int16_t>(k));
    named.add(ToText(number, locale), static_cast<int16_t>(k));
    if (k == last) return;
  }
}

// Removes, in one pass, every previous record whose number text the string no longer
// names. The record itself goes, whatever key it is stored under: a record keyed 07 goes
// when the string stops naming channel 7. A record whose key the string names again
// stays, and so do the records this parse created.
void RemoveUnnamed(Collection& channels, const PreviousChannels& previous,
                   const NamedChannels& named) {
  std::unordered_set<const Dispatch*> gone;
  for (const auto& [record, text] : previous) {
    if (!named.namesText(text) && !named.namesRecord(record)) gone.insert(record);
  }
  if (gone.empty()) return;
  channels.RemoveIf([&gone](const Variant& item, const std::optional<std::string>&) {
    const ObjectRef* object = item.get<ObjectRef>();
    return object && gone.contains(object->get());
  });
}

}  // namespace

// The lists of previous and named channels grow with the collection and the string, so
// a string of any length is parsed whole and a collection of any size is matched in full.
void AnalogIO::ParseChannelString(const std::string& s) {
  const std::shared_ptr<Collection> channels = Channels();
  const PreviousChannels previous = NumberTexts(*channels, locale());
  NamedChannels named(*channels, locale());
  const size_t colon = s.find(':');
  if (s.find(',') != std::string::npos) {
    NameList(s, named);
  } else if (colon != std::string::npos) {
    NameRange(s, colon, named, locale());
  } else if (!s.empty()) {
    named.addItem(s);
  } else {
    channels_ = Collection::Create();
    for (FaceId box : {FaceId::txtChan, FaceId::txtVoltage, FaceId::txtAIGain}) {
      RunStep([&] { face_[box].setText(""); });
    }
  }
  if (!s.empty()) RemoveUnnamed(*channels, previous, named);
  showFirstChannel();
}

}  // namespace kx
