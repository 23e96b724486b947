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

// Every clamp of the property table is what its setter keeps: the ends are held, and a
// value past either end, or one that compares with nothing, gives the fallback.
TEST(PropertyClamps, TheSettersKeepTheirRowsRange) {
  test::OneBoardControl c(25);  // a board with outputs, so that a send can be chosen
  const Variant board(int16_t{1});
  Call(*c.control, "ActiveDevice", MemberKind::Put, &board);
  for (const PropertyRow& row : PropertyTable()) {
    if (!row.clamp || !row.inInterface()) continue;
    SCOPED_TRACE(std::string(row.name));
    const Clamp& clamp = *row.clamp;
    const auto held = [&](double given) {
      const Variant value(given);
      Call(*c.control, row.name, MemberKind::Put, &value);
      return ToR8(Call(*c.control, row.name, MemberKind::Get, nullptr), Locale::C());
    };
    if (!clamp.leastExcluded) {
      EXPECT_EQ(held(clamp.least), clamp.least);
    }
    EXPECT_EQ(held(clamp.least - 1), clamp.fallback);
    if (std::isfinite(clamp.most)) {
      EXPECT_EQ(held(clamp.most), clamp.most);
      EXPECT_EQ(held(clamp.most + 1), clamp.fallback);
    }
  }
  EXPECT_EQ(kZeroOrOne(std::numeric_limits<double>::quiet_NaN()), 0.0);
  EXPECT_EQ(Property("Rate").clamp->operator()(std::numeric_limits<double>::quiet_NaN()), 1.0);
}

}  // namespace
}  // namespace kx
