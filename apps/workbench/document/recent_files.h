#pragma once

#include <QStringList>
#include <filesystem>

namespace kx::wb {

// The documents opened or saved last, newest first, kept in a file of their own (one
// path a line) so that the list survives the session. A list that cannot be read starts
// empty; one that cannot be written is kept for this session only.
class RecentFiles {
 public:
  static constexpr int kKept = 8;
  // The list's file: $XDG_CONFIG_HOME (by default ~/.config)/kestrix/workbench-recent.
  static std::filesystem::path DefaultFile();

  explicit RecentFiles(std::filesystem::path file);
  const QStringList& files() const { return files_; }
  // Puts the document first; returns false when the list could not be saved, and
  // error() then says why.
  bool add(const QString& document);
  const QString& error() const { return error_; }
  // Drops the documents that are no longer there; false (with error()) when the shorter
  // list could not be saved.
  bool prune();

 private:
  bool save();

  std::filesystem::path file_;
  QStringList files_;
  QString error_;
};

}  // namespace kx::wb
