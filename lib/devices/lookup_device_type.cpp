/*
 * Fills a device record's name and capability fields from the catalog, falling back to a default
 * profile for codes that have no row.
 */
#include "devices/lookup_device_type.h"

#include "devices/catalog.h"

namespace kx {

namespace {

// The mask result is turned into kTrue or kFalse, so the bit's own value never reaches the record:
// modes of 5 gives DIFF and RSE true, NRSE false.
VBool Flag(uint8_t flags, uint8_t bit) { return VBool{(flags & bit) != 0 ? kTrue : kFalse}; }

// Every capability field is written, so nothing of a previous board survives.
void WriteCapabilities(KestrixDAQDevice& record, const Capabilities& caps) {
  record.NumAIChannels = caps.numAIChannels;
  record.AllowedAIGains = caps.allowedAIGains;
  record.SupportsDIFFAI = Flag(caps.modes, kModeDiff);
  record.SupportsNRSEAI = Flag(caps.modes, kModeNrse);
  record.SupportsRSEAI = Flag(caps.modes, kModeRse);
  record.SupportsAO = VBool{caps.supportsAO ? kTrue : kFalse};
  record.NumAOChannels = caps.numAOChannels;
  record.HasAnalogTrig = Flag(caps.triggers, kTrigAnalog);
  record.HasDigTrig = Flag(caps.triggers, kTrigDigital);
  record.InputResolution = caps.inputResolution;
  record.OutputResolution = caps.outputResolution;
}

}  // namespace

int32_t LookupDeviceType(KestrixDAQDevice& record, int32_t code) {
  // Written first so that a code without a row, negative ones included, ends with this profile: 64
  // input channels, gain-list code 3, 12 bits.
  WriteCapabilities(record, kDefaultProfile);
  if (const CatalogRow* row = FindCatalogRow(code)) {
    record.DevType = std::string(row->name);
    WriteCapabilities(record, row->caps);
  } else if (code >= 0) {
    record.DevType = std::string(kUnknownDeviceName);
  }
  return 0;
}

}  // namespace kx
