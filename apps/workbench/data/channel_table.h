#pragma once

#include <QAbstractTableModel>
#include <memory>

#include "automation/collection.h"
#include "automation/locale.h"

namespace kx::wb {

// The grid of a control's Channels, read from the collection whenever a cell is shown:
// one row per channel with its key, number, gain, seconds between samples and data, a
// waveform's samples in the columns that follow. reset() tells the views that the
// collection changed (after an operation, or when another control becomes current).
class ChannelTable : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ChannelTable(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  void show(std::shared_ptr<Collection> channels, const Locale* locale);
  void reset();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

  // The text of a cell and of a column's heading, in the given locale.
  std::string cell(int row, int column, const Locale& locale) const;
  std::string heading(int column) const;

 private:
  int dataColumns() const;

  std::shared_ptr<Collection> channels_;
  const Locale* locale_ = nullptr;
  int dataColumns_ = 1;
};

}  // namespace kx::wb
