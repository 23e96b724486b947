#include "workbench/data/channel_table.h"

#include <QColor>
#include <QString>
#include <algorithm>
#include <cmath>

namespace kx::wb {

namespace {

// The converters span -10 V to +10 V before the gain.
constexpr double kVoltSpan = 20.0;
// The rows of a run that is not good.
const QColor kFailedRow(255, 215, 215);
// Beyond a picosecond a time column writes what no board resolves.
constexpr int kMostTimeDecimals = 12;

// A NaN, which marks a gap, gives an empty cell. QString::number writes a point whatever the
// locale, so the user's decimal sign is put in afterwards.
std::string Shown(double v, int decimals, const Locale& locale) {
  if (std::isnan(v)) return {};
  QString s = decimals >= 0 ? QString::number(v, 'f', decimals) : QString::number(v, 'g', 6);
  if (locale.decimal != '.') s.replace('.', QChar(locale.decimal));
  return s.toStdString();
}

}  // namespace

int DecimalsFor(double step) {
  // The negated comparison also turns away NaN.
  if (!(step > 0) || !std::isfinite(step)) return -1;
  // A step of 0.004 gives 2.4, rounded up to 3 decimals. The 1e-9 keeps rounding noise in the
  // logarithm of an exact power of ten from adding a decimal.
  return std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 12);
}

// A board's sample period is a timebase's period times a whole interval, so a time column
// whose step is written in full writes every row's time in full: 16 µs steps need six
// decimals, not the five that the step's first digit would.
int TimeDecimals(double step) {
  if (!(step > 0) || !std::isfinite(step)) return -1;
  for (int d = std::max(0, DecimalsFor(step)); d < kMostTimeDecimals; ++d) {
    const double scaled = step * std::pow(10.0, d);
    if (std::abs(scaled - std::round(scaled)) <= 1e-6 * scaled) return d;
  }
  return kMostTimeDecimals;
}

void ChannelTable::show(std::vector<Trace> channels, const Locale& locale, int bits) {
  beginResetModel();
  channels_ = std::move(channels);
  locale_ = locale;
  rows_ = 0;
  decimals_.clear();
  for (const Trace& t : channels_) {
    rows_ = std::max(rows_, t.samples.size());
    const double gain = t.gain > 0 ? t.gain : 1.0;
    decimals_.push_back(bits > 0 ? DecimalsFor(kVoltSpan / std::ldexp(1.0, bits) / gain) : -1);
  }
  timeDecimals_ =
      channels_.empty() || !channels_[0].timed() ? -1 : TimeDecimals(channels_[0].step());
  endResetModel();
}

void ChannelTable::clear() {
  show({}, locale_, 0);
  setFailed({});
}

void ChannelTable::setFailed(std::string reason) {
  if (reason == failed_) return;
  failed_ = std::move(reason);
  if (rows_ > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  Q_EMIT headerDataChanged(Qt::Vertical, 0, std::max(0, rowCount() - 1));
}

int ChannelTable::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(std::min<size_t>(rows_, INT32_MAX));
}

int ChannelTable::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || channels_.empty() ? 0 : 1 + static_cast<int>(channels_.size());
}

std::string ChannelTable::cell(int row, int column) const {
  if (row < 0 || size_t(row) >= rows_ || column < 0 || size_t(column) > channels_.size()) return {};
  if (column == 0) {
    const Trace& first = channels_[0];
    if (!first.timed()) return {};
    return Shown(first.time(size_t(row)), timeDecimals_, locale_);
  }
  const Trace& t = channels_[size_t(column - 1)];
  return size_t(row) < t.samples.size()
             ? Shown(t.samples[size_t(row)], decimals_[size_t(column - 1)], locale_)
             : std::string();
}

std::string ChannelTable::heading(int column) const {
  if (column == 0) return "time (s)";
  return size_t(column) <= channels_.size() ? channels_[size_t(column - 1)].name + " (V)"
                                            : std::string();
}

QVariant ChannelTable::data(const QModelIndex& index, int role) const {
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
  if (!failed_.empty() && role == Qt::BackgroundRole) return kFailedRow;
  if (!failed_.empty() && role == Qt::ToolTipRole)
    return QString::fromStdString("The run failed: " + failed_);
  if (role != Qt::DisplayRole) return {};
  return QString::fromStdString(cell(index.row(), index.column()));
}

QVariant ChannelTable::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (o == Qt::Vertical)
    return failed_.empty() ? QVariant(section + 1) : QString("%1 ✗").arg(section + 1);
  return QString::fromStdString(heading(section));
}

}  // namespace kx::wb
