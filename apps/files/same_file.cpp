#include "files/same_file.h"

#include <system_error>

namespace kx::files {

namespace fs = std::filesystem;

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  const fs::path placeA = fs::weakly_canonical(fs::absolute(a), ec);
  if (ec) return false;
  const fs::path placeB = fs::weakly_canonical(fs::absolute(b), ec);
  return !ec && placeA == placeB;
}

}  // namespace kx::files
