#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "kestrix/document.h"

namespace kx::host {

// Reads and checks the document FILE whole. Raises kFileNotFound when there is no such
// file, kFileAccess with what the system said when it cannot be read or is no regular
// file, kBadDocument when it is malformed; every message starts with the file's name.
Document LoadDocument(const std::filesystem::path& file);

// The document that a save keeps the other controls of: the one FILE holds, or an empty
// one when there is no such file. Raises as LoadDocument does for a file that is there but
// cannot be read whole as a document, which a save must not replace unseen.
Document ExistingDocument(const std::filesystem::path& file);

// Writes bytes to the open file `fd`, completely, or throws std::system_error.
using FileWriter = std::function<void(int fd, std::string_view bytes)>;
void WriteAll(int fd, std::string_view bytes);

// Writes the document to a new temporary file beside FILE (created exclusively under a
// name of its own, never through a link), syncs it and renames it over FILE, so that a
// save that fails at any point leaves the previous document whole and nothing else
// touched. A FILE that is a symbolic link is saved into the file the link leads to; the
// permissions of the file replaced are kept. `write` writes the temporary file and
// throws when it cannot. Raises kCannotSave or kFileAccess with the file's name.
void SaveDocument(const std::filesystem::path& file, const Document& doc,
                  const FileWriter& write = WriteAll);

// A file-size limit makes the system end a process that writes past it; a process that
// saves documents calls this once at its start so that such a write fails instead, with
// an error that the save reports.
void KeepRunningPastFileSizeLimit();

}  // namespace kx::host
