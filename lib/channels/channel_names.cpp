/*
 * Brings a channel collection into line with a channel string. The order of calls matters:
 * NumberTexts takes its snapshot before NameList, NameRange or addItem adds records, and
 * RemoveUnnamed then checks that snapshot against the names gathered in NamedChannels. The
 * snapshot holds bare pointers, so it relies on the collection to keep the records alive until the
 * removal.
 */
#include "channels/channel_names.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>

#include "automation/convert.h"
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

}  // namespace

void NamedChannels::add(std::string text, int16_t number) {
  // A text that is already a key adds no second record; the record found is marked instead, which
  // protects it in RemoveUnnamed.
  if (const Variant* existing = channels_.FindKey(text)) {
    if (const ObjectRef* record = existing->get<ObjectRef>()) renamed_.insert(record->get());
  } else {
    channels_.Add(Variant(NewChannel(number)), text);
  }
  // The move comes last because the lookup and the new key above still read the text.
  texts_.insert(std::move(text));
}

void NamedChannels::addItem(std::string text) {
  if (const std::optional<int16_t> number = TryI2(Variant(text), locale_)) {
    add(std::move(text), *number);
  }
}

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

void NameList(std::string_view s, NamedChannels& named) {
  // Two commas make three items, so "1,2,3" asks for room for three.
  named.expect(
      std::min<size_t>(static_cast<size_t>(std::count(s.begin(), s.end(), ',')) + 1, kRoomAtMost));
  size_t start = 0;
  for (;;) {
    const size_t comma = s.find(',', start);
    const std::string_view item =
        s.substr(start, comma == std::string_view::npos ? comma : comma - start);
    // After a trailing comma, start equals the length and the item is empty, so "5," names only
    // channel 5.
    if (!item.empty() && item.find(':') == std::string_view::npos) named.addItem(std::string(item));
    if (comma == std::string_view::npos) return;
    start = comma + 1;
  }
}

void NameRange(std::string_view s, size_t colon, NamedChannels& named, const Locale& locale) {
  const std::optional<int32_t> a = TryI4(Variant(std::string(s.substr(0, colon))), locale);
  const std::optional<int32_t> b = TryI4(Variant(std::string(s.substr(colon + 1))), locale);
  if (!a || !b || *a == *b) return;
  // Must come before the clamping, which would turn 40000:50000 into 32767:32767 and so name a
  // channel outside the range.
  if (std::max(*a, *b) < kLowestChannel || std::min(*a, *b) > kHighestChannel) return;
  const int32_t step = *b > *a ? 1 : -1;
  const int32_t first = std::clamp(*a, kLowestChannel, kHighestChannel);
  const int32_t last = std::clamp(*b, kLowestChannel, kHighestChannel);
  named.expect(static_cast<size_t>(std::abs(last - first)) + 1);
  for (int32_t k = first;; k += step) {
    const Variant number(static_cast<int16_t>(k));
    named.add(ToText(number, locale), static_cast<int16_t>(k));
    // Testing after the add includes the last channel, so 3:1 names 3, 2 and 1. It also ends a
    // walk whose ends clamp to one number, such as 32767:40000, after a single step.
    if (k == last) return;
  }
}

void RemoveUnnamed(Collection& channels, const PreviousChannels& previous,
                   const NamedChannels& named) {
  std::unordered_set<const Dispatch*> gone;
  for (const auto& [record, text] : previous) {
    // With the string "07" and a record keyed 07 whose Number is 7, the text "7" is not among the
    // names; namesRecord is what keeps the record.
    if (!named.namesText(text) && !named.namesRecord(record)) gone.insert(record);
  }
  if (gone.empty()) return;
  channels.RemoveIf([&gone](const Variant& item, const std::optional<std::string>&) {
    const ObjectRef* object = item.get<ObjectRef>();
    return object && gone.contains(object->get());
  });
}

}  // namespace kx
