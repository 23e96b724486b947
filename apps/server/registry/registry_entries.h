#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

#include "server/registration.h"

namespace kx::server {

// The registry's sections and what a registration writes into each: "classes",
// "interfaces" and "typelibs", each an object keyed by identifier.
inline constexpr const char* kSections[] = {"classes", "interfaces", "typelibs"};

nlohmann::json RegistryEntries(const Registration& r, const std::filesystem::path& server);

}  // namespace kx::server
