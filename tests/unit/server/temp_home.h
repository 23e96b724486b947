/*
 * Gives server tests a registry of their own by pointing XDG_DATA_HOME at a new directory and
 * putting the variable back afterwards, with helpers that read and write whole files as raw bytes.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kx::test {

// A fresh directory that stands for the user's data home while a test runs.
class TempDataHome {
 public:
  TempDataHome() {
    std::string templ = (std::filesystem::temp_directory_path() / "kx-registry-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so it needs a writable string.
    dir_ = ::mkdtemp(templ.data());
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied, because the setenv below may invalidate the pointer that getenv returned.
    if (previous != nullptr) previous_ = previous;
    ::setenv("XDG_DATA_HOME", dir_.c_str(), 1);
  }
  ~TempDataHome() {
    if (previous_.empty()) {
      ::unsetenv("XDG_DATA_HOME");
    } else {
      ::setenv("XDG_DATA_HOME", previous_.c_str(), 1);
    }
    std::filesystem::remove_all(dir_);
  }
  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path registry() const { return dir_ / "kestrix" / "components.json"; }

 private:
  std::filesystem::path dir_;
  std::string previous_;
};

inline std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  // The unnamed stream closes at the end of this statement, so a later read sees the bytes.
  std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace kx::test
