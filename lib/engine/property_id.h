#pragma once

#include <cstddef>
#include <cstdint>

namespace kx {

// The control's properties, in the order of its property table (the order a document
// writes them). Code that means one property names it by this, so that a misspelt
// property is a compile error and its row is found by position, not by a search.
enum class PropertyId : uint8_t {
  ActiveDevice,
  IOFunction,
  IOType,
  ChannelString,
  AIMode,
  ShowErrors,
  WaitForTrigger,
  Rate,
  NumSamples,
  NumIterations,
  TriggerType,
  TriggerSource,
  TriggerEdge,
  TriggerLevel,
};

inline constexpr size_t kPropertyCount = static_cast<size_t>(PropertyId::TriggerLevel) + 1;

}  // namespace kx
