#include "host/user_file.h"

#include "registry/replace_file.h"

namespace kx::wb {

void WriteUserFile(const std::filesystem::path& file, std::string_view bytes) {
  server::ReplaceFile(file, bytes);
}

}  // namespace kx::wb
