#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "automation/dispatch.h"
#include "automation/variant.h"
#include "engine/control_settings.h"

namespace kx {

class AnalogIO;

// One property of the control: how hosts reach it, how a document keeps it, and the
// setter whose rule (conversion, clamps, fallback, face boxes) every write goes through.
struct PropertyRow {
  std::string_view name;       // as hosts call it and a document reads it back
  std::string_view savedName;  // the entry a document writes; names match without case
  DispId id = 0;               // 0 for a setting that is not in the interface
  int slot = 0;                // its get's place in the interface; its put follows
  int32_t helpContext = 0;
  std::string_view helpString;
  VarType type = VarType::Empty;
  Variant (*value)(const ControlSettings&) = nullptr;
  Variant savedDefault;  // not written when the value equals it; read when it is missing
  int restoreStep = 0;   // a restore runs the setters by this number, lowest first
  void (AnalogIO::*setter)(const Variant&) = nullptr;

  bool inInterface() const { return id != 0; }
};

// A document's voltages are written and restored between the rows whose restore steps
// lie either side of this one.
inline constexpr int kVoltagesRestoreStep = 5;

// Every property, in the order a document writes them.
std::span<const PropertyRow> PropertyTable();

}  // namespace kx
