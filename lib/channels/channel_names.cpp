#include "channels/channel_names.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "automation/convert.h"
#include "automation/text.h"
#include "devices/records.h"

namespace kx {

namespace {

// A record's Number is a 16-bit integer, so only numbers in this window can be channels.
constexpr int32_t kLowestChannel = std::numeric_limits<int16_t>::min();
constexpr int32_t kHighestChannel = std::numeric_limits<int16_t>::max();
// A list may repeat its items without end; room made ahead for it stays bounded.
constexpr size_t kRoomAtMost = size_t{1} << 17;

const KestrixDAQChannel* ChannelRecord(const Variant& item) {
  const ObjectRef* object = item.get<ObjectRef>();
  return object ? dynamic_cast<const KestrixDAQChannel*>(object->get()) : nullptr;
}

}  // namespace

NamedChannels::NamedChannels(Collection& channels, const Locale& locale)
    : channels_(channels), locale_(locale) {
  for (int32_t position = 1; position <= channels_.Count(); ++position) {
    const std::optional<std::string>& key = channels_.KeyAt(position);
    if (!key) continue;
    if (const std::optional<int16_t> n = PlainNumber(*key)) keyed_.insert(*n);
  }
}

void NamedChannels::addNumber(int16_t n) {
  if (!keyed_.contains(n)) {
    channels_.Add(Variant(records_.make(n)), PlainText(n));
    keyed_.insert(n);
  }
  named_.insert(n);
}

void NamedChannels::addOther(std::string text, int16_t number) {
  if (!channels_.FindKey(text)) channels_.Add(Variant(records_.make(number)), text);
  otherFolded_.insert(FoldCase(text));
  otherTexts_.insert(std::move(text));
}

void NamedChannels::addItem(std::string_view text) {
  if (const std::optional<int16_t> n = PlainNumber(text)) return addNumber(*n);
  std::string item(text);
  if (const std::optional<int16_t> number = TryI2(Variant(item), locale_)) {
    addOther(std::move(item), *number);
  }
}

bool NamedChannels::namesText(std::string_view text) const {
  if (const std::optional<int16_t> n = PlainNumber(text)) return named_.contains(*n);
  return otherTexts_.contains(std::string(text));
}

bool NamedChannels::namesKey(std::string_view key) const {
  if (const std::optional<int16_t> n = PlainNumber(key)) return named_.contains(*n);
  return !otherFolded_.empty() && otherFolded_.contains(FoldCase(key));
}

void NameList(std::string_view s, NamedChannels& named) {
  named.expect(
      std::min<size_t>(static_cast<size_t>(std::count(s.begin(), s.end(), ',')) + 1, kRoomAtMost));
  size_t start = 0;
  for (;;) {
    const size_t comma = s.find(',', start);
    const std::string_view item =
        s.substr(start, comma == std::string_view::npos ? comma : comma - start);
    if (!item.empty() && item.find(':') == std::string_view::npos) named.addItem(item);
    if (comma == std::string_view::npos) return;
    start = comma + 1;
  }
}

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
    named.addNumber(static_cast<int16_t>(k));
    if (k == last) return;
  }
}

void RemoveUnnamed(Collection& channels, int32_t previous, const NamedChannels& named,
                   const Locale& locale) {
  std::vector<char> gone(static_cast<size_t>(previous), 0);
  bool any = false;
  for (int32_t position = 1; position <= previous; ++position) {
    const KestrixDAQChannel* record = ChannelRecord(channels.At(position));
    if (!record) continue;
    const int16_t* number = record->Number.get<int16_t>();
    const std::optional<std::string> text =
        number ? PlainText(*number) : TryText(record->Number, locale);
    if (!text || named.namesText(*text)) continue;
    const std::optional<std::string>& key = channels.KeyAt(position);
    if (key && named.namesKey(*key)) continue;
    gone[static_cast<size_t>(position - 1)] = 1;
    any = true;
  }
  if (!any) return;
  // The test runs over the items in their order, once each, before anything goes.
  size_t at = 0;
  channels.RemoveIf([&gone, &at](const Variant&, const std::optional<std::string>&) {
    const size_t i = at++;
    return i < gone.size() && gone[i] != 0;
  });
}

}  // namespace kx
