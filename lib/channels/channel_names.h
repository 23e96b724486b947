#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "automation/collection.h"
#include "automation/locale.h"

namespace kx {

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

  void add(std::string text, int16_t number);
  // An item that is not a 16-bit number names no channel and is skipped.
  void addItem(std::string text);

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
PreviousChannels NumberTexts(const Collection& channels, const Locale& locale);

// Items between commas; an empty item, or one holding a colon (ranges do not mix into a
// list), is skipped.
void NameList(std::string_view s, NamedChannels& named);

// A:B walks from A to B in either direction; equal ends name nothing. The ends are 32-bit,
// but the walk covers only the part of the range that 16-bit channel numbers can reach,
// so a range such as 0:2000000000 stays as cheap as 0:32767.
void NameRange(std::string_view s, size_t colon, NamedChannels& named, const Locale& locale);

// Removes, in one pass, every previous record whose number text the string no longer
// names. The record itself goes, whatever key it is stored under: a record keyed 07 goes
// when the string stops naming channel 7. A record whose key the string names again
// stays, and so do the records this parse created.
void RemoveUnnamed(Collection& channels, const PreviousChannels& previous,
                   const NamedChannels& named);

}  // namespace kx
