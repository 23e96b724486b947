#pragma once

#include <QString>
#include <vector>

namespace kx::wb {

// A unit an axis shows its numbers in: a value in base units times `factor` is the
// number shown before `unit`.
struct AxisUnit {
  double factor;
  const char* unit;
};

// The time unit for a span in seconds: s from one second up, then ms, then µs.
AxisUnit TimeUnit(double span);
// The value unit for a span in volts: V from one volt up, else mV.
AxisUnit VoltUnit(double span);

// Round tick positions (1, 2 or 5 times a power of ten apart) from lo to hi, at most
// about `most` of them; none for an empty or reversed range.
std::vector<double> Ticks(double lo, double hi, int most);

// A tick's label in the unit, with as many decimals as the ticks' step needs.
QString TickLabel(double value, double step, const AxisUnit& unit);

}  // namespace kx::wb
