#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace kx::files {

// "Path/File access error": a file that cannot be written, replaced or removed.
inline constexpr int32_t kFileAccess = 75;

// Writes bytes to the open file `fd`, completely, or throws std::system_error.
using FileWriter = std::function<void(int fd, std::string_view bytes)>;
void WriteAll(int fd, std::string_view bytes);

// Writes a file's whole content to the open file `fd`, block by block as it is made, or
// throws (std::system_error, or any exception that says what went wrong).
using FileProducer = std::function<void(int fd)>;

// Replaces FILE with BYTES so that a failure at any point leaves the previous file whole
// and nothing else touched. A FILE that is a symbolic link is replaced in the file the
// link leads to, and the link stays; in a sticky folder that everyone may write, only a
// link of this user's or of the folder's owner is followed, as the system's own rule for
// such folders has it. A signal that ends the process (SIGINT, SIGTERM, SIGHUP left to
// their default) removes the temporary first. The bytes go to a temporary file beside
// that file, created exclusively under a name of its own and never through a link, given
// the permissions of the file it replaces and, where the process may give a file away,
// its owner and group, synced, then renamed over it; the directory is synced last.
// `write` writes the temporary file and throws when it cannot; the temporary file, and
// only it, is removed on any failure. Raises kFileAccess with "FILE: cannot be saved
// (why)".
void ReplaceFile(const std::filesystem::path& file, std::string_view bytes,
                 const FileWriter& write = WriteAll);

// Replaces FILE as ReplaceFile does with what `produce` writes into the temporary file,
// so that a large file is streamed rather than held whole in memory first.
void ReplaceFileFrom(const std::filesystem::path& file, const FileProducer& produce);

// Raises what ReplaceFile would raise before it writes a byte: a link it would not
// follow, a target that is no file, a folder that is missing or not writable, a name
// that cannot be made. It makes and removes a temporary file beside the target, so that
// a command learns before it acquires that its data would be lost. The same message as
// ReplaceFile's.
void CheckReplaceable(const std::filesystem::path& file);

// A file-size limit makes the system end a process that writes past it; a process that
// replaces files calls this once at its start so that such a write fails instead ("File
// too large"), which ReplaceFile reports.
void KeepRunningPastFileSizeLimit();

}  // namespace kx::files
