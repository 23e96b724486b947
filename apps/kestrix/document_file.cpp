/*
 * Loads and saves documents as files, adding the file's name to what goes wrong. Reading takes the
 * whole file into memory before ParseDocument sees it, and saving serializes the whole document
 * before the file is replaced. ExistingDocument treats a missing file as an empty document, for a
 * save that has nothing to keep.
 */
#include "kestrix/document_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "automation/error.h"

namespace kx::host {

namespace fs = std::filesystem;

namespace {

std::string Named(const fs::path& file, const std::string& problem) {
  return file.string() + ": " + problem;
}

[[noreturn]] void ReadFailed(const fs::path& file, int error) {
  Raise(kFileAccess, Named(file, std::string("cannot be read (") + std::strerror(error) + ")"));
}

// A file open for reading, closed on every path out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }

 private:
  int fd_;
};

std::string ReadWhole(const fs::path& file) {
  // Not blocking, so that a pipe or device of that name is refused rather than waited on.
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) {
    // errno is looked at before any other system call can change it.
    if (errno == ENOENT) Raise(kFileNotFound, Named(file, "File not found"));
    ReadFailed(file, errno);
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) ReadFailed(file, errno);
  // Checked on the open descriptor rather than by path, so the file judged is the one that is then
  // read.
  if (!S_ISREG(status.st_mode)) Raise(kFileAccess, Named(file, "not a file"));
  std::string text;
  // The size only saves reallocations; the loop reads until end of file, so a file that grows or
  // shrinks meanwhile is still read to its end.
  text.reserve(static_cast<size_t>(status.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) return text;
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
    } else if (errno != EINTR) {
      // A read interrupted by a signal is simply tried again; any other error ends the load.
      ReadFailed(file, errno);
    }
  }
}

}  // namespace

Document LoadDocument(const fs::path& file) {
  return ParseDocument(ReadWhole(file), file.string());
}

ControlSettings LoadControlSettings(const fs::path& file, std::string_view name) {
  const Document doc = LoadDocument(file);
  const ControlSettings* settings = doc.settingsFor(name);
  if (!settings) Raise(kBadDocument, file.string() + ": the document holds no AnalogIO control");
  // Returned as a copy, since the document it points into ends here.
  return *settings;
}

Document ExistingDocument(const fs::path& file) {
  try {
    return LoadDocument(file);
  } catch (const AutomationError& e) {
    // Only a missing file counts as empty; every other error goes on to the caller.
    if (e.number() == kFileNotFound) return Document{};
    throw;
  }
}

void SaveDocument(const fs::path& file, const Document& doc, const files::FileWriter& write) {
  std::string text;
  try {
    // Done before the file is touched, so a value that cannot be written leaves the previous
    // document alone. The error is raised again under the same number with the file's name in
    // front.
    text = SerializeDocument(doc);
  } catch (const AutomationError& e) {
    Raise(e.number(), Named(file, e.description()));
  }
  files::ReplaceFile(file, text, write);
}

}  // namespace kx::host
