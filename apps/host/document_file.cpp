#include "host/document_file.h"

#include <string>

#include "automation/error.h"
#include "files/directory.h"
#include "files/read_file.h"

namespace kx::host {

namespace fs = std::filesystem;

Document LoadDocument(const fs::path& file) {
  return ParseDocument(files::ReadRegularFile(file), file.string());
}

ControlSettings LoadControlSettings(const fs::path& file, std::string_view name) {
  const Document doc = LoadDocument(file);
  const ControlSettings* settings = doc.settingsFor(name);
  if (!settings) Raise(kBadDocument, file.string() + ": the document holds no AnalogIO control");
  // Returned as a copy, because `settings` points into the local `doc`.
  return *settings;
}

Document ExistingDocument(const fs::path& file) {
  try {
    return LoadDocument(file);
  } catch (const AutomationError& e) {
    // Only a missing file counts as empty; other errors go on to the caller, so that a save stops
    // there.
    if (e.number() == kFileNotFound) return Document{};
    throw;
  }
}

void SaveDocument(const fs::path& file, const Document& doc, const files::FileWriter& write) {
  std::string text;
  try {
    // The text is complete before the file is touched, so a value that cannot be saved leaves the
    // file as it was.
    text = SerializeDocument(doc);
  } catch (const AutomationError& e) {
    Raise(e.number(), file.string() + ": " + e.description());
  }
  files::ReplaceFile(file, text, write);
}

files::ExclusiveLock LockDocument(const fs::path& file) {
  return files::ExclusiveLock::OnFolder(files::DirectoryOf(file));
}

void SaveControlInto(const fs::path& file, ControlSettings settings) {
  const files::ExclusiveLock lock = LockDocument(file);
  Document doc = ExistingDocument(file);
  doc.put(std::move(settings));
  SaveDocument(file, doc);
}

}  // namespace kx::host
