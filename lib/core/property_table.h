#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "automation/dispatch.h"
#include "automation/variant.h"
#include "engine/control_settings.h"
#include "engine/property_id.h"
#include "ui/face.h"

namespace kx {

class AnalogIO;

// The range a setter keeps its setting in, and what it stores for a value outside it.
struct Clamp {
  double least = 0.0;
  double most = 0.0;
  double fallback = 0.0;
  bool leastExcluded = false;  // the setting lies above least, never at it

  // Written so that a value that compares with nothing (a NaN) falls back too.
  bool holds(double v) const { return (leastExcluded ? v > least : v >= least) && v <= most; }
  template <class T>
  T operator()(T v) const {
    return holds(static_cast<double>(v)) ? v : static_cast<T>(fallback);
  }
};

// The face box a setting shows in: one box, or for a 0-or-1 choice the option button of
// each value.
struct FaceBoxes {
  FaceId ofZero;
  FaceId ofOne;

  FaceId of(int64_t value) const { return value == 1 ? ofOne : ofZero; }
};

// The 0-or-1 settings store anything else as 0.
inline constexpr Clamp kZeroOrOne{0.0, 1.0, 0.0};

// One property of the control: how hosts reach it, how a document keeps it, and the
// setter whose rule (conversion, clamps, fallback, face boxes) every write goes through.
struct PropertyRow {
  PropertyId property;         // its place in the table
  std::string_view name;       // as hosts call it and a document reads it back
  std::string_view savedName;  // the entry a document writes; names match without case
  DispId id = 0;               // 0 for a setting that is not in the interface
  int slot = 0;                // its get's place in the interface; its put follows
  int32_t helpContext = 0;
  std::string_view helpString = {};
  VarType type = VarType::Empty;
  Variant (*value)(const ControlSettings&) = nullptr;
  Variant savedDefault = {};        // not written when the value equals it; read when it is missing
  std::optional<Clamp> clamp = {};  // none when the setter has a rule of its own
  std::optional<FaceBoxes> face = {};  // none when the setting picks its box by a rule of its own
  int restoreStep = 0;                 // a restore runs the setters by this number, lowest first
  void (AnalogIO::*setter)(const Variant&) = nullptr;

  bool inInterface() const { return id != 0; }
};

// A document's voltages are written and restored between the rows whose restore steps
// lie either side of this one.
inline constexpr int kVoltagesRestoreStep = 5;

// Every property, in the order a document writes them, which is the order of PropertyId.
std::span<const PropertyRow> PropertyTable();

// The row of a property the control names itself.
inline const PropertyRow& Row(PropertyId property) {
  return PropertyTable()[static_cast<size_t>(property)];
}

// The face box that shows the property holding the value.
inline FaceId BoxOf(PropertyId property, int64_t value = 0) {
  return Row(property).face->of(value);
}

// The value as the property's clamp keeps it.
template <class T>
T Clamped(PropertyId property, T value) {
  return (*Row(property).clamp)(value);
}

}  // namespace kx
