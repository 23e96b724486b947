#pragma once

#include <cstdint>
#include <string>

#include "automation/dispatch.h"
#include "automation/variant.h"

namespace kx {

// One installed board, as the device query and the catalog describe it. A plain record:
// every field is public and can be read and written, by the control and by the host,
// without checks.
class KestrixDAQDevice : public Dispatch {
 public:
  int16_t Number = 0;
  std::string DevType;
  int32_t DevTypeCode = 0;
  int32_t NumAIChannels = 0;
  VBool SupportsDIFFAI;
  VBool SupportsNRSEAI;
  VBool SupportsRSEAI;
  int16_t AIMode = 0;
  int16_t AllowedAIGains = 0;
  std::string ChannelString;
  int16_t InputResolution = 0;
  VBool SupportsAO;
  int32_t NumAOChannels = 0;
  int16_t OutputResolution = 0;
  VBool HasDigTrig;
  VBool HasAnalogTrig;
  VBool Supported;

  static const TypeInfo& Interface();
  const TypeInfo& typeInfo() const override { return Interface(); }
  std::string_view className() const override { return "KestrixDAQDevice"; }
  Variant invoke(DispId id, MemberKind kind, std::span<const Variant> args) override;
};

// One channel of the channel string. Four variant fields that accept values and object
// references alike.
class KestrixDAQChannel : public Dispatch {
 public:
  Variant Number;
  Variant Data;
  Variant AIGain;
  Variant DeltaT;

  static const TypeInfo& Interface();
  const TypeInfo& typeInfo() const override { return Interface(); }
  std::string_view className() const override { return "KestrixDAQChannel"; }
  Variant invoke(DispId id, MemberKind kind, std::span<const Variant> args) override;
};

}  // namespace kx
