/*
 * Keeps the collection of found boards and looks records up in it by number, position or identity.
 * These methods reach it through installed(), so the first call after release() starts an empty
 * one. CheckGain and TriggersPossible need only a record, and they treat a null one differently:
 * the first raises, the second answers true.
 */
#include "devices/device_selection.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "automation/convert.h"
#include "automation/error.h"
#include "devices/allowed_gains.h"

namespace kx {

std::shared_ptr<Collection> DeviceSelection::installed() {
  if (!devices_) devices_ = Collection::Create();
  return devices_;
}

int32_t DeviceSelection::query(const AskTypeCode& ask) {
  const std::shared_ptr<Collection> devices = installed();
  const std::vector<DeviceAnswer> answers = AskDevices(ask, *devices);
  for (const DeviceAnswer& a : answers) devices->Add(DescribeDevice(a), std::to_string(a.number));
  return answers.empty() ? -1 : 0;
}

std::shared_ptr<KestrixDAQDevice> DeviceSelection::record(int16_t number) {
  const Variant* entry = installed()->FindKey(std::to_string(number));
  return entry ? ObjectAs<KestrixDAQDevice>(*entry) : nullptr;
}

std::shared_ptr<KestrixDAQDevice> DeviceSelection::at(int32_t position) {
  return ObjectAt<KestrixDAQDevice>(*installed(), position);
}

std::optional<int32_t> DeviceSelection::positionOf(const KestrixDAQDevice& record) {
  const std::shared_ptr<Collection> devices = installed();
  for (int32_t position = 1; position <= devices->Count(); ++position) {
    if (at(position).get() == &record) return position;
  }
  return std::nullopt;
}

void DeviceSelection::takeCounts(const KestrixDAQDevice& record, const Locale& locale) {
  // The counts are converted separately, so one that does not fit keeps its previous value while
  // the other is still updated.
  if (auto ai = TryI2(Variant(record.NumAIChannels), locale)) numAIChannels_ = *ai;
  if (auto ao = TryI2(Variant(record.NumAOChannels), locale)) numAOChannels_ = *ao;
}

int16_t CheckGain(const KestrixDAQDevice* device, int16_t gain) {
  if (!device)
    Raise(err::InvalidCall, "No data acquisition device is active to check the gain against");
  const std::span<const int16_t> allowed = AllowedGains(device->AllowedAIGains);
  // With code 1 the list is 1, 10, 100: a gain of 10 is returned, a gain of 5 becomes 1. An empty
  // list turns every gain into 1.
  return std::ranges::find(allowed, gain) != allowed.end() ? gain : int16_t{1};
}

bool TriggersPossible(const KestrixDAQDevice* record) {
  return !record || record->HasDigTrig.value != 0 || record->HasAnalogTrig.value != 0;
}

}  // namespace kx
