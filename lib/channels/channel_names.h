#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "automation/collection.h"
#include "automation/locale.h"
#include "channels/channel_index.h"
#include "channels/new_channels.h"

namespace kx {

// The channels that one parse names, under the texts the string writes them with. A
// channel that the collection holds already keeps its record, data and gain included.
//
// Texts in plain decimal, which is how nearly every channel is written, are matched by
// number in flat tables (ChannelSet): the keys the collection holds in plain decimal are
// noted once when the parse starts, so naming a channel costs no key lookup, no key copy
// and no heap node of the parse's own. Any other text ("07", " 7") takes the
// collection's lookup and is kept in a list of its own.
class NamedChannels {
 public:
  NamedChannels(Collection& channels, const Locale& locale);

  // Makes room for about n channels at once rather than growing step by step.
  void expect(size_t n) {
    channels_.Reserve(static_cast<size_t>(channels_.Count()) + n);
    records_.expect(n);
  }

  // An item that is not a 16-bit number names no channel and is skipped.
  void addItem(std::string_view text);
  // Channel n under its plain decimal text, as a range names it.
  void addNumber(int16_t n);

  // Whether the string names `text`, exactly (a record's number as text).
  bool namesText(std::string_view text) const;
  // Whether the string names `key` without regard to case: the record keyed so is named
  // again, whatever its number.
  bool namesKey(std::string_view key) const;

 private:
  void addOther(std::string text, int16_t number);

  Collection& channels_;
  const Locale& locale_;
  NewChannels records_;
  ChannelSet keyed_;  // keys in plain decimal that the collection holds
  ChannelSet named_;  // texts in plain decimal that the string names
  // The other texts it names, as written and folded (for the keys): rare, so kept in
  // hash sets rather than tables by number.
  std::unordered_set<std::string> otherTexts_;
  std::unordered_set<std::string> otherFolded_;
};

// Items between commas; an empty item, or one holding a colon (ranges do not mix into a
// list), is skipped.
void NameList(std::string_view s, NamedChannels& named);

// A:B walks from A to B in either direction; equal ends name nothing. The ends are 32-bit,
// but the walk covers only the part of the range that 16-bit channel numbers can reach,
// so a range such as 0:2000000000 stays as cheap as 0:32767.
void NameRange(std::string_view s, size_t colon, NamedChannels& named, const Locale& locale);

// Removes, in one pass, every one of the first `previous` records (those the collection
// held before the parse) whose number text the string no longer names. The record itself
// goes, whatever key it is stored under: a record keyed 07 goes when the string stops
// naming channel 7. A record whose key the string names again stays, and so do the
// records this parse created, an item that is not a channel record, and a record whose
// Number has no text: the parse never removes what it cannot match.
void RemoveUnnamed(Collection& channels, int32_t previous, const NamedChannels& named,
                   const Locale& locale);

}  // namespace kx
