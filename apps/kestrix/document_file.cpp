#include "kestrix/document_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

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

std::string ReadWhole(const fs::path& file) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (!fs::exists(status)) Raise(kFileNotFound, Named(file, "File not found"));
  if (!fs::is_regular_file(status)) Raise(kFileAccess, Named(file, "not a file"));
  std::ifstream in(file, std::ios::binary);
  if (!in) ReadFailed(file, errno);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) ReadFailed(file, errno);
  return std::move(text).str();
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

fs::path TemporaryBeside(const fs::path& file) {
  fs::path temp = file;
  temp += ".saving";
  return temp;
}

}  // namespace

Document LoadDocument(const fs::path& file) {
  return ParseDocument(ReadWhole(file), file.string());
}

std::optional<Document> ExistingDocument(const fs::path& file) {
  try {
    return LoadDocument(file);
  } catch (const AutomationError& e) {
    if (e.number() == kFileNotFound || e.number() == kBadDocument) return std::nullopt;
    throw;
  }
}

void WriteNewFile(const fs::path& file, std::string_view bytes) {
  const auto failed = [] { throw std::system_error(errno, std::generic_category()); };
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file.c_str(), "wb"));
  if (!f) failed();
  if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size() ||
      std::fflush(f.get()) != 0 || ::fsync(fileno(f.get())) != 0) {
    failed();
  }
  if (std::fclose(f.release()) != 0) failed();
}

void SaveDocument(const fs::path& file, const Document& doc, const FileWriter& write) {
  std::string text;
  try {
    text = SerializeDocument(doc);
  } catch (const AutomationError& e) {
    Raise(e.number(), Named(file, e.description()));
  }
  const fs::path temp = TemporaryBeside(file);
  std::error_code ignored;
  try {
    write(temp, text);
  } catch (const std::exception& e) {
    fs::remove(temp, ignored);
    Raise(kFileAccess, Named(file, std::string("cannot be saved (") + e.what() + ")"));
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) {
    fs::remove(temp, ignored);
    Raise(kFileAccess, Named(file, "cannot be saved (" + ec.message() + ")"));
  }
}

}  // namespace kx::host
