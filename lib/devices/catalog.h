#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kx {

// Input modes and triggers of a board, as flags.
inline constexpr uint8_t kModeDiff = 1;  // differential
inline constexpr uint8_t kModeNrse = 2;  // non-referenced single-ended
inline constexpr uint8_t kModeRse = 4;   // referenced single-ended
inline constexpr uint8_t kModesNone = 0;
inline constexpr uint8_t kModesAll = kModeDiff | kModeNrse | kModeRse;

inline constexpr uint8_t kTrigDigital = 1;
inline constexpr uint8_t kTrigAnalog = 2;
inline constexpr uint8_t kTrigNone = 0;
inline constexpr uint8_t kTrigBoth = kTrigDigital | kTrigAnalog;

// What a device type offers, as the device record's capability fields hold it.
struct Capabilities {
  int32_t numAIChannels = 0;
  uint8_t modes = kModesNone;
  int16_t allowedAIGains = 0;  // gain-list code, 0 to 3
  int16_t inputResolution = 0;
  bool supportsAO = false;
  int32_t numAOChannels = 0;
  int16_t outputResolution = 0;
  uint8_t triggers = kTrigNone;
};

// The profile of every device type code the catalog has no row for.
inline constexpr Capabilities kDefaultProfile{64, kModesAll, 3, 12, true, 2, 12, kTrigBoth};

inline constexpr std::string_view kUnknownDeviceName = "Unknown National Instruments Device";

struct CatalogRow {
  int32_t code = 0;
  std::string_view name;
  Capabilities caps;
};

inline constexpr size_t kCatalogRowCount = 127;

// The rows of the built-in catalog, in ascending code.
std::span<const CatalogRow> CatalogRows();

// The row of a device type code, or nullptr when the catalog has none.
const CatalogRow* FindCatalogRow(int32_t code);

}  // namespace kx
