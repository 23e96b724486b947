#include "workbench/host/user_file.h"

#include "files/directory.h"
#include "files/replace_file.h"

namespace kx::wb {

void WriteUserFile(const std::filesystem::path& file, std::string_view bytes) {
  files::MakePrivateDirectories(files::DirectoryOf(file));
  files::ReplaceFile(file, bytes);
}

}  // namespace kx::wb
