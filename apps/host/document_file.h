#pragma once

#include <filesystem>
#include <string_view>

#include "files/exclusive_lock.h"
#include "files/replace_file.h"
#include "host/document.h"

namespace kx::host {

// Reads and checks the document FILE whole. Raises kFileNotFound when there is no such
// file, kFileAccess with what the system said when it cannot be read or is no regular
// file, kBadDocument when it is malformed; every message starts with the file's name.
Document LoadDocument(const std::filesystem::path& file);

// The settings that FILE holds for a control named `name` (Document::settingsFor), for a
// host that restores a control from it. Raises as LoadDocument does, and kBadDocument
// when the document holds no AnalogIO control.
ControlSettings LoadControlSettings(const std::filesystem::path& file, std::string_view name);

// The document that a save keeps the other controls of: the one FILE holds, or an empty
// one when there is no such file. Raises as LoadDocument does for a file that is there but
// cannot be read whole as a document, which a save must not replace unseen.
Document ExistingDocument(const std::filesystem::path& file);

// Writes the document into FILE through files::ReplaceFile, so that a save that fails at
// any point leaves the previous document whole and nothing else touched; a FILE that is a
// symbolic link is saved into the file the link leads to. `write` writes the temporary
// file. Raises kCannotSave for a value that a document cannot hold, kFileAccess when the
// file cannot be written, with the file's name.
void SaveDocument(const std::filesystem::path& file, const Document& doc,
                  const files::FileWriter& write = files::WriteAll);

// The lock that every writer of a document holds from its read of FILE to its save, so
// that writers at once (two `doc set`, a host saving while a command does) do not lose
// each other's changes: the lock of FILE's folder. Raises kFileAccess when the folder
// cannot be locked.
files::ExclusiveLock LockDocument(const std::filesystem::path& file);

// Adds or replaces a control's settings in the document FILE (a new one when there is
// none), keeping everything else it holds, under LockDocument. Raises as LoadDocument
// and SaveDocument do.
void SaveControlInto(const std::filesystem::path& file, ControlSettings settings);

}  // namespace kx::host
