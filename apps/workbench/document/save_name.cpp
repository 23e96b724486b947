#include "workbench/document/save_name.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kx::wb {

QString WithSuffix(const QString& file, const QString& suffix) {
  if (file.isEmpty() || !QFileInfo(file).suffix().isEmpty()) return file;
  return file + "." + suffix;
}

QString FilterSuffix(const QString& filter, const QString& fallback) {
  // In "HDF5 (*.h5)" the match is at 5, so the suffix runs from 8 to 10: "h5". Only the first
  // pattern counts, and "(*.*)" yields no letters, hence the fallback.
  const qsizetype star = filter.indexOf("(*.");
  if (star < 0) return fallback;
  const qsizetype from = star + 3;
  qsizetype to = from;
  while (to < filter.size() && filter[to].isLetterOrNumber()) ++to;
  return to > from ? filter.mid(from, to - from) : fallback;
}

QString AskSaveName(QWidget* parent, const QString& title, const QString& start,
                    const QString& filter, const QString& suffix) {
  QFileDialog dialog(parent, title, start, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix);
  QObject::connect(
      &dialog, &QFileDialog::filterSelected, &dialog,
      [&dialog, suffix](const QString& f) { dialog.setDefaultSuffix(FilterSuffix(f, suffix)); });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return WithSuffix(dialog.selectedFiles().front(),
                    FilterSuffix(dialog.selectedNameFilter(), suffix));
}

}  // namespace kx::wb
