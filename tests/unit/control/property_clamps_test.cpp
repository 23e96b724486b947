#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "automation/convert.h"
#include "control/fakes.h"
#include "core/analog_io.h"

namespace kx {
namespace {

Variant Call(AnalogIO& control, std::string_view name, MemberKind kind, const Variant* value) {
  const DispId id = *AnalogIO::Interface().idOfName(name);
  return control.invoke(id, kind, value ? std::span(value, 1) : std::span<const Variant>());
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// What each ranged setter keeps of a value given to it, written out from the setters'
// rules rather than read from the table they are built on: the ends are held, and a
// value past either end, or one that compares with nothing, gives the fallback.
struct Kept {
  const char* property;
  double given;
  double held;
};

constexpr Kept kKept[] = {
    {"IOFunction", 1, 1},
    {"IOFunction", 2, 0},
    {"IOFunction", -1, 0},
    {"IOType", 1, 1},
    {"IOType", 2, 0},
    {"IOType", -1, 0},
    {"ShowErrors", 1, 1},
    {"ShowErrors", 2, 0},
    {"ShowErrors", -1, 0},
    {"WaitForTrigger", 1, 1},
    {"WaitForTrigger", 2, 0},
    {"WaitForTrigger", -1, 0},
    {"Rate", 0.5, 0.5},
    {"Rate", 1e9, 1e9},
    {"Rate", 0, 1},
    {"Rate", -1, 1},
    {"Rate", kNaN, 1},
    {"NumSamples", 1, 1},
    {"NumSamples", 2147483647, 2147483647},
    {"NumSamples", 0, 1},
    {"NumSamples", -5, 1},
    {"NumIterations", 1, 1},
    {"NumIterations", 0, 1},
    {"TriggerType", 1, 1},
    {"TriggerType", 2, 0},
    {"TriggerType", -1, 0},
    {"TriggerSource", 1, 1},
    {"TriggerSource", 2, 0},
    {"TriggerSource", -1, 0},
    {"TriggerEdge", 1, 1},
    {"TriggerEdge", 2, 0},
    {"TriggerEdge", -1, 0},
    {"TriggerLevel", -1e9, -1e9},
    {"TriggerLevel", 1e9, 1e9},
};

TEST(PropertyClamps, EachSetterKeepsItsRange) {
  test::OneBoardControl c(25);  // a board with outputs, so that a send can be chosen
  const Variant board(int16_t{1});
  Call(*c.control, "ActiveDevice", MemberKind::Put, &board);
  for (const Kept& kept : kKept) {
    SCOPED_TRACE(std::string(kept.property) + " = " + std::to_string(kept.given));
    const Variant value(kept.given);
    Call(*c.control, kept.property, MemberKind::Put, &value);
    EXPECT_EQ(ToR8(Call(*c.control, kept.property, MemberKind::Get, nullptr), Locale::C()),
              kept.held);
  }
}

}  // namespace
}  // namespace kx
