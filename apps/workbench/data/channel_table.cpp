#include "data/channel_table.h"

#include <algorithm>

#include "automation/convert.h"
#include "devices/records.h"

namespace kx::wb {

namespace {

constexpr int kFixedColumns = 4;  // Key, Number, AIGain, DeltaT
const char* const kFixedHeadings[kFixedColumns] = {"Key", "Number", "AIGain", "DeltaT"};

const KestrixDAQChannel* RecordAt(const Collection& channels, int row) {
  const ObjectRef* item = channels.At(row + 1).get<ObjectRef>();
  return item ? dynamic_cast<const KestrixDAQChannel*>(item->get()) : nullptr;
}

size_t ArraySize(const Variant& v) {
  if (const auto* d = v.get<DoubleArray>()) return d->items.size();
  if (const auto* a = v.get<VariantArray>()) return a->items.size();
  return 1;
}

// The k-th element of a waveform, or the scalar itself in the first data column.
std::optional<Variant> DataElement(const Variant& data, size_t k) {
  if (const auto* d = data.get<DoubleArray>()) {
    return k < d->items.size() ? std::optional<Variant>(d->items[k]) : std::nullopt;
  }
  if (const auto* a = data.get<VariantArray>()) {
    return k < a->items.size() ? std::optional<Variant>(a->items[k]) : std::nullopt;
  }
  return k == 0 ? std::optional<Variant>(data) : std::nullopt;
}

std::string Shown(const Variant& v, const Locale& locale) {
  return TryText(v, locale).value_or(std::string("(") + TypeName(v.type()) + ")");
}

}  // namespace

void ChannelTable::show(std::shared_ptr<Collection> channels, const Locale* locale) {
  beginResetModel();
  channels_ = std::move(channels);
  locale_ = locale;
  dataColumns_ = dataColumns();
  endResetModel();
}

void ChannelTable::reset() {
  beginResetModel();
  dataColumns_ = dataColumns();
  endResetModel();
}

int ChannelTable::dataColumns() const {
  size_t widest = 1;
  for (int r = 0; channels_ && r < channels_->Count(); ++r) {
    if (const KestrixDAQChannel* c = RecordAt(*channels_, r))
      widest = std::max(widest, ArraySize(c->Data));
  }
  return static_cast<int>(widest);
}

int ChannelTable::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !channels_ ? 0 : channels_->Count();
}

int ChannelTable::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kFixedColumns + dataColumns_;
}

std::string ChannelTable::cell(int row, int column, const Locale& locale) const {
  if (!channels_ || row < 0 || row >= channels_->Count()) return {};
  if (column == 0) return channels_->KeyAt(row + 1).value_or("");
  const KestrixDAQChannel* c = RecordAt(*channels_, row);
  if (!c) return {};
  switch (column) {
    case 1:
      return Shown(c->Number, locale);
    case 2:
      return Shown(c->AIGain, locale);
    case 3:
      return Shown(c->DeltaT, locale);
    default: {
      const std::optional<Variant> v = DataElement(c->Data, size_t(column - kFixedColumns));
      return v ? Shown(*v, locale) : std::string();
    }
  }
}

std::string ChannelTable::heading(int column) const {
  if (column < kFixedColumns) return kFixedHeadings[column];
  return "Data(" + std::to_string(column - kFixedColumns) + ")";
}

QVariant ChannelTable::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !locale_) return {};
  return QString::fromStdString(cell(index.row(), index.column(), *locale_));
}

QVariant ChannelTable::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (o == Qt::Vertical) return section + 1;
  return QString::fromStdString(heading(section));
}

}  // namespace kx::wb
