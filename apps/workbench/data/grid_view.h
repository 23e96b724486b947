#pragma once

#include <QItemSelection>
#include <QString>
#include <QTableView>
#include <functional>
#include <optional>

namespace kx::wb {

class ChannelTable;

// The selected cells of the grid as tab-separated text: a line of the selected columns'
// headings, then one line per selected row, in the grid's order; a cell of a selected row
// and column that is not selected itself is left empty. None when the selection holds
// more than `most` cells, which a clipboard should not be asked to hold.
std::optional<QString> SelectionText(const ChannelTable& table, const QItemSelection& selection,
                                     qint64 most);

// The grid's view: Ctrl+C (the platform's Copy) copies the selection with its headings,
// as a spreadsheet pastes it; Ctrl+A selects every cell. A selection too large to copy is
// told, with the way to have all of it.
class GridView : public QTableView {
  Q_OBJECT
 public:
  using Tell = std::function<void(const QString& text)>;
  static constexpr qint64 kMostCopiedCells = 2'000'000;

  explicit GridView(Tell tell, QWidget* parent = nullptr);
  void copySelection();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Tell tell_;
};

}  // namespace kx::wb
