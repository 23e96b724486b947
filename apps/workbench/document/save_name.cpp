#include "document/save_name.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kx::wb {

QString WithSuffix(const QString& file, const QString& suffix) {
  if (file.isEmpty() || !QFileInfo(file).suffix().isEmpty()) return file;
  return file + "." + suffix;
}

QString AskSaveName(QWidget* parent, const QString& title, const QString& start,
                    const QString& filter, const QString& suffix) {
  QFileDialog dialog(parent, title, start, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return WithSuffix(dialog.selectedFiles().front(), suffix);
}

}  // namespace kx::wb
