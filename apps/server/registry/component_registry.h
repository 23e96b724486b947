#pragma once

#include <filesystem>
#include <string_view>

#include "server/registration.h"

namespace kx::server {

// Error numbers of the registry.
inline constexpr int32_t kRegistryAccess = 75;  // "Path/File access error"
inline constexpr int32_t kBadRegistry = 31037;  // the file is not a registry

// The per-user component registry: a JSON file under $XDG_DATA_HOME (by default
// ~/.local/share) recording, for each class, interface and type library, what hosts
// need to find and describe it. Raises kRegistryAccess when neither variable gives a
// place for it.
std::filesystem::path ComponentRegistryFile();

// Records the registration's classes, interfaces and type library, the creatable classes
// with the server that makes them. A registration already recorded the same way leaves
// the file untouched. A file that is not a registry is refused (kBadRegistry) and kept.
void AddRegistration(const std::filesystem::path& registry, const Registration& r,
                     const std::filesystem::path& server);

// Removes exactly the entries that AddRegistration records for the server at `server`,
// and nothing else: a registration that names another path (a copy of the same server
// registered after it) is kept whole. The file goes when nothing is left in it. Nothing
// recorded for this server: the file is untouched.
void RemoveRegistration(const std::filesystem::path& registry, const Registration& r,
                        const std::filesystem::path& server);

// The server registered for a class, to be loaded by a host that creates the class.
// Raises "can't create object" (429) for a class without a server in the registry.
std::filesystem::path RegisteredServer(const std::filesystem::path& registry, Guid classId);

}  // namespace kx::server
