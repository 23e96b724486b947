#pragma once

#include <zip.h>

#include <string>

namespace kx::data {

// A failure of libzip while it writes `what` ("metadata", "creating the archive"), told
// as every failure of the project's writers is: a machine out of memory is "Out of
// memory" (error 7), as anywhere else; any other failure names what could not be written
// and libzip's reason. Takes the archive's or the error's reason; frees `error`.
[[noreturn]] void ZipFailed(const std::string& what, zip_t* archive);
[[noreturn]] void ZipFailed(const std::string& what, zip_error_t* error);

}  // namespace kx::data
