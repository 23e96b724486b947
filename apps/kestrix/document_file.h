#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "kestrix/document.h"

namespace kx::host {

// Reads and checks the document FILE whole. Raises kFileNotFound when there is no such
// file, kFileAccess when it cannot be read, kBadDocument when it is malformed; every
// message starts with the file's name.
Document LoadDocument(const std::filesystem::path& file);

// The document that a save keeps the other controls of: the valid document FILE holds,
// or nothing for a file that is missing or malformed. Raises kFileAccess for a file that
// is there but cannot be read, which a save must not replace unseen.
std::optional<Document> ExistingDocument(const std::filesystem::path& file);

// Writes bytes to a new file, completely and durably, or throws std::system_error.
using FileWriter = std::function<void(const std::filesystem::path&, std::string_view)>;
void WriteNewFile(const std::filesystem::path& file, std::string_view bytes);

// Writes the document to a temporary file beside FILE and renames it over FILE, so that
// a save that fails at any point leaves the previous document whole. `write` writes the
// temporary file and throws when it cannot. Raises kCannotSave or kFileAccess with the
// file's name.
void SaveDocument(const std::filesystem::path& file, const Document& doc,
                  const FileWriter& write = WriteNewFile);

}  // namespace kx::host
