#pragma once

#include <filesystem>

namespace kx::files {

// The directory that holds FILE ("." for a bare name).
std::filesystem::path DirectoryOf(const std::filesystem::path& file);

// Makes the directories of the path that are missing, readable by the user only.
// Raises kFileAccess naming the directory that cannot be made.
void MakePrivateDirectories(const std::filesystem::path& dir);

// Syncs the directory, so that the files renamed or removed in it stay so after a crash.
// Throws std::system_error.
void SyncDirectory(const std::filesystem::path& dir);

// Removes FILE, durably; a file that is already gone is not an error. Raises kFileAccess
// with "FILE: cannot be removed (why)".
void RemoveFile(const std::filesystem::path& file);

}  // namespace kx::files
