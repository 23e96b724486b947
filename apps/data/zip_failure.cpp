#include "data/zip_failure.h"

#include <stdexcept>

#include "automation/error.h"

namespace kx::data {

namespace {

[[noreturn]] void Failed(const std::string& what, int code, const std::string& why) {
  if (code == ZIP_ER_MEMORY) Raise(err::OutOfMemory, "Out of memory: writing " + what);
  throw std::runtime_error("zip: " + what + ": " + why);
}

}  // namespace

void ZipFailed(const std::string& what, zip_t* archive) {
  Failed(what, zip_error_code_zip(zip_get_error(archive)), zip_strerror(archive));
}

void ZipFailed(const std::string& what, zip_error_t* error) {
  const int code = zip_error_code_zip(error);
  const std::string why = zip_error_strerror(error);
  zip_error_fini(error);
  Failed(what, code, why);
}

}  // namespace kx::data
