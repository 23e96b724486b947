#pragma once

#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "automation/locale.h"
#include "workbench/data/traces.h"

namespace kx::wb {

// The grid of a control's channels after an operation: one row per sample, the time
// first, then one column per channel headed by its key and unit. A row's time is that of its
// scan's first conversion (the command line's CSV has the same). Values are shown to the
// board's resolution: as many decimals as one step of its converter at the channel's
// gain needs, in the user's locale.
class ChannelTable : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ChannelTable(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // `bits`: the converter's resolution (0 when not known: six significant digits).
  void show(std::vector<Trace> channels, const Locale& locale, int bits);
  void clear();
  // Marks every row: the run that gave the data is not good, for `reason` ("": it is).
  void setFailed(std::string reason);
  const std::string& failed() const { return failed_; }
  const std::vector<Trace>& channels() const { return channels_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

  // The text of a cell and of a column's heading.
  std::string cell(int row, int column) const;
  std::string heading(int column) const;

 private:
  std::vector<Trace> channels_;
  std::vector<int> decimals_;  // per channel; -1: significant digits
  int timeDecimals_ = -1;
  Locale locale_;
  size_t rows_ = 0;
  std::string failed_;
};

// The decimals that show a step of `step` (0.004 has 3); -1 for no step.
int DecimalsFor(double step);
// The decimals that write every multiple of a time step in full (1.6e-5 has 6); -1 for no
// step.
int TimeDecimals(double step);

}  // namespace kx::wb
