#pragma once

#include <filesystem>
#include <string_view>

namespace kx::host {

// Raises as the one writer of user files would when FILE plainly cannot be written (its directory,
// or the nearest one that is there, is no directory or not writable), so that a command finds out
// before it acquires what it would then lose.
void CheckOutputFile(const std::filesystem::path& file);

}  // namespace kx::host
