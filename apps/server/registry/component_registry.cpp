#include "registry/component_registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "automation/error.h"
#include "automation/text.h"
#include "files/directory.h"
#include "files/exclusive_lock.h"
#include "files/read_file.h"
#include "files/replace_file.h"
#include "registry/registry_entries.h"

namespace kx::server {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

[[noreturn]] void Bad(const fs::path& file, const std::string& problem) {
  Raise(kBadRegistry,
        file.string() + ": not a component registry (" + problem + "); it is left as it is");
}

// A registry goes three levels deep; what goes much deeper is no registry, and is
// refused while it is read, before anything walks the tree (a copy of a tree nested
// tens of thousands deep would run off the end of the stack).
constexpr int kDeepestNesting = 16;

json Parse(const fs::path& file, const std::string& text) {
  const json::parser_callback_t depthCheck = [&file](int depth, json::parse_event_t, json&) {
    if (depth > kDeepestNesting) {
      Bad(file, "it is nested more than " + std::to_string(kDeepestNesting) + " levels deep");
    }
    return true;
  };
  try {
    return json::parse(text, depthCheck);
  } catch (const json::exception& e) {
    Bad(file, e.what());
  }
}

// The registry as it stands: an empty one when there is no file yet.
json Load(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file, ec))) return json::object();
  const json registry = Parse(file, files::ReadRegularFile(file));
  if (!registry.is_object()) Bad(file, "it does not hold an object");
  for (const char* section : kSections) {
    if (registry.contains(section) && !registry[section].is_object()) {
      Bad(file, std::string("\"") + section + "\" is not an object");
    }
  }
  return registry;
}

// Writes only what changed; a registry left with nothing in it goes with its file.
void Store(const fs::path& file, const json& before, const json& after) {
  if (after == before) return;
  if (after.empty()) {
    files::RemoveFile(file);
    return;
  }
  files::ReplaceFile(file, after.dump(2) + "\n");
}

// Every writer of the registry takes the lock on the file beside it for its
// read-modify-write, so that two writers at once do not lose each other's entries.
files::ExclusiveLock RegistryLock(const fs::path& registry) {
  try {
    return files::ExclusiveLock::OnFile(registry.string() + ".lock");
  } catch (const AutomationError& e) {
    Raise(kRegistryAccess, e.description());
  }
}

}  // namespace

fs::path ComponentRegistryFile() {
  const char* data = std::getenv("XDG_DATA_HOME");
  fs::path base;
  if (data != nullptr && fs::path(data).is_absolute()) {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
      Raise(kRegistryAccess,
            "There is no place for the component registry: set XDG_DATA_HOME or HOME");
    }
    base = fs::path(home) / ".local" / "share";
  }
  return base / "kestrix" / "components.json";
}

void AddRegistration(const fs::path& registry, const Registration& r, const fs::path& server) {
  const files::ExclusiveLock lock = RegistryLock(registry);
  const json before = Load(registry);
  json after = before;
  const json entries = RegistryEntries(r, server);
  for (const char* section : kSections) {
    for (const auto& [key, value] : entries[section].items()) after[section][key] = value;
  }
  Store(registry, before, after);
}

void RemoveRegistration(const fs::path& registry, const Registration& r) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(registry, ec))) return;
  const files::ExclusiveLock lock = RegistryLock(registry);
  const json before = Load(registry);
  json after = before;
  const json entries = RegistryEntries(r, fs::path());
  for (const char* section : kSections) {
    if (!after.contains(section)) continue;
    for (const auto& [key, value] : entries[section].items()) after[section].erase(key);
    if (after[section].empty() && !before[section].empty()) after.erase(section);
  }
  Store(registry, before, after);
}

fs::path RegisteredServer(const fs::path& registry, Guid classId) {
  const json entries = Load(registry);
  const auto classes = entries.find("classes");
  if (classes != entries.end()) {
    for (const auto& [key, value] : classes->items()) {
      if (!EqualsNoCase(key, classId) || !value.is_object()) continue;
      const auto server = value.find("server");
      if (server != value.end() && server->is_string()) return fs::path(server->get<std::string>());
    }
  }
  Raise(err::CannotCreate, "The class " + std::string(classId) +
                               " has no server in the component registry " + registry.string() +
                               ": register it with kestrix register");
}

}  // namespace kx::server
