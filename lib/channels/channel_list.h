#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "automation/collection.h"
#include "automation/locale.h"
#include "devices/records.h"

namespace kx {

// The control's channel records: the collection that the channel string names, each
// record with its data and gain.
class ChannelList {
 public:
  // Made when first asked for, so that a host always gets a collection.
  std::shared_ptr<Collection> collection();
  // A host's own collection (nullptr: a new one is made when next asked for).
  void replace(std::shared_ptr<Collection> channels) { channels_ = std::move(channels); }

  // Makes the records match the channel string: a channel it names keeps its record, one
  // it no longer names goes, and an empty string starts a new collection. True for an
  // empty string.
  bool parse(const std::string& s, const Locale& locale);

  // The record at a 1-based position, or nullptr outside the collection or for an item
  // of another kind.
  std::shared_ptr<KestrixDAQChannel> at(int32_t position);
  // The record at a position; raises for a position outside the collection or an item
  // that is not a channel record.
  KestrixDAQChannel& recordAt(int32_t position);

  // Keeps every record's gain to one the device allows (see CheckGain).
  void checkGains(const KestrixDAQDevice* device, const Locale& locale);

  // Lets go of the records (the control's termination).
  void release() { channels_.reset(); }

 private:
  std::shared_ptr<Collection> channels_;
};

}  // namespace kx
