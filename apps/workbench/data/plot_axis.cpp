#include "workbench/data/plot_axis.h"

#include <algorithm>
#include <cmath>

namespace kx::wb {

AxisUnit TimeUnit(double span) {
  if (span >= 1) return {1, "s"};
  if (span >= 1e-3) return {1e3, "ms"};
  return {1e6, "µs"};
}

AxisUnit VoltUnit(double span) { return span >= 1 ? AxisUnit{1, "V"} : AxisUnit{1e3, "mV"}; }

namespace {

double NiceStep(double span, int most) {
  const double raw = span / std::max(1, most);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * power >= raw) return m * power;
  }
  // A span of 7 with most 8 gives raw 0.875 and power 0.1; even 0.5 is too small, so the step is
  // 1.
  return 10 * power;
}

}  // namespace

std::vector<double> Ticks(double lo, double hi, int most) {
  if (!(hi > lo) || !std::isfinite(hi - lo)) return {};
  const double step = NiceStep(hi - lo, most);
  std::vector<double> out;
  // Multiplying k by the step avoids the error that repeated adding would build up, and the small
  // slack keeps a tick that falls on hi.
  for (double k = std::ceil(lo / step); k * step <= hi + step * 1e-9; ++k) {
    out.push_back(std::abs(k) < 0.5 ? 0.0 : k * step);  // no "-0"
  }
  return out;
}

QString TickLabel(double value, double step, const AxisUnit& unit) {
  const double shownStep = step * unit.factor;
  const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(shownStep) - 1e-9)), 0, 9);
  return QString::number(value * unit.factor, 'f', decimals);
}

}  // namespace kx::wb
