#include "kestrix/cli_output_file.h"

#include "registry/replace_file.h"

namespace kx::host {

// The project's one replacing writer: a unique temporary beside the file, created
// exclusively, synced and renamed over it, permissions kept.
void WriteOutputFile(const std::filesystem::path& file, std::string_view bytes) {
  server::ReplaceFile(file, bytes);
}

}  // namespace kx::host
