#include "workbench/document/recent_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "automation/error.h"
#include "workbench/host/user_file.h"

namespace kx::wb {

std::filesystem::path RecentFiles::DefaultFile() {
  const QByteArray config = qgetenv("XDG_CONFIG_HOME");
  const QString base =
      !config.isEmpty() ? QString::fromLocal8Bit(config) : QDir::homePath() + "/.config";
  return std::filesystem::path(base.toStdString()) / "kestrix" / "workbench-recent";
}

RecentFiles::RecentFiles(std::filesystem::path file) : file_(std::move(file)) {
  QFile f(QString::fromStdString(file_.string()));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  for (const QString& line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
    if (files_.size() < kKept) files_ << line;
  }
}

bool RecentFiles::add(const QString& document) {
  const QString path = QFileInfo(document).absoluteFilePath();
  files_.removeAll(path);
  files_.prepend(path);
  while (files_.size() > kKept) files_.removeLast();
  return save();
}

bool RecentFiles::prune() {
  const qsizetype before = files_.size();
  files_.removeIf([](const QString& f) { return !QFileInfo::exists(f); });
  return files_.size() == before || save();
}

bool RecentFiles::save() {
  try {
    WriteUserFile(file_, (files_.join('\n') + '\n').toStdString());
  } catch (const AutomationError& e) {
    error_ = QString::fromStdString(e.description());
    return false;
  }
  return true;
}

}  // namespace kx::wb
