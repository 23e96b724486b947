#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "automation/collection.h"
#include "automation/locale.h"
#include "devices/device_answers.h"
#include "devices/records.h"

namespace kx {

// The boards the control found, and the channel counts it copied from the one it made
// active. Which board is active is a setting of the control (its number); the selection
// finds that board's record and its place among the others.
class DeviceSelection {
 public:
  // The records of the installed boards, keyed by their numbers; made when first asked
  // for, so that a host always gets a collection.
  std::shared_ptr<Collection> installed();

  // Adds a record for every board that answers: 0, or -1 when none did. A repeated query
  // meets a key it added before; the records are added only once every number has
  // answered, so the collection stays exactly as it was even when a board appeared at a
  // lower number in the meantime.
  int32_t query(const AskTypeCode& ask);

  // The record stored under a board's number, or nullptr when there is none.
  std::shared_ptr<KestrixDAQDevice> record(int16_t number);
  // The record at a 1-based position, or nullptr outside the collection or for an item
  // of another kind.
  std::shared_ptr<KestrixDAQDevice> at(int32_t position);
  // Where the record stands in the collection, by identity.
  std::optional<int32_t> positionOf(const KestrixDAQDevice& record);

  // Copies the record's channel counts; a count that a host made too large for 16 bits
  // is not copied.
  void takeCounts(const KestrixDAQDevice& record, const Locale& locale);
  int16_t numAIChannels() const { return numAIChannels_; }
  int16_t numAOChannels() const { return numAOChannels_; }

  // Lets go of the records (the control's termination).
  void release() { devices_.reset(); }

 private:
  std::shared_ptr<Collection> devices_;
  int16_t numAIChannels_ = 0;
  int16_t numAOChannels_ = 0;
};

// The gain itself when the device allows it, else 1. Raises when there is no device to
// check against.
int16_t CheckGain(const KestrixDAQDevice* device, int16_t gain);

// Whether the wait-for-trigger choice applies: the record has a trigger, or there is no
// record to tell.
bool TriggersPossible(const KestrixDAQDevice* record);

}  // namespace kx
