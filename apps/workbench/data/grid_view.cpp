#include "workbench/data/grid_view.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <set>

#include "workbench/data/channel_table.h"

namespace kx::wb {

std::optional<QString> SelectionText(const ChannelTable& table, const QItemSelection& selection,
                                     qint64 most) {
  qint64 cells = 0;
  std::set<int> rows, columns;
  for (const QItemSelectionRange& r : selection) {
    cells += qint64(r.width()) * r.height();
    if (cells > most) return std::nullopt;
  }
  for (const QItemSelectionRange& r : selection) {
    for (int row = r.top(); row <= r.bottom(); ++row) rows.insert(row);
    for (int column = r.left(); column <= r.right(); ++column) columns.insert(column);
  }
  QStringList lines;
  QStringList heading;
  for (int column : columns) heading << QString::fromStdString(table.heading(column));
  lines << heading.join('\t');
  for (int row : rows) {
    QStringList cellsOfRow;
    for (int column : columns) {
      cellsOfRow << (selection.contains(table.index(row, column))
                         ? QString::fromStdString(table.cell(row, column))
                         : QString());
    }
    lines << cellsOfRow.join('\t');
  }
  return lines.join('\n') + '\n';
}

GridView::GridView(Tell tell, QWidget* parent) : QTableView(parent), tell_(std::move(tell)) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void GridView::copySelection() {
  const auto* table = qobject_cast<const ChannelTable*>(model());
  if (!table || !selectionModel()) return;
  const std::optional<QString> text =
      SelectionText(*table, selectionModel()->selection(), kMostCopiedCells);
  if (!text) {
    return tell_(QString("The selection has more than %1 cells, too many to copy: File > "
                         "Export Channels writes all of them.")
                     .arg(kMostCopiedCells));
  }
  QApplication::clipboard()->setText(*text);
}

void GridView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) return copySelection();
  QTableView::keyPressEvent(event);
}

}  // namespace kx::wb
