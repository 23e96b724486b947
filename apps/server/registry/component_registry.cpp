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

// Reads the text once for its depth alone, before any tree is built: the library's own
// depth callback looks through each enclosing object again at every object's end, which
// costs the square of the registry's size.
class DepthCheck final : public nlohmann::json_sax<json> {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return deeper(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return shallower(); }
  bool start_array(std::size_t) override { return deeper(); }
  bool end_array() override { return shallower(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;  // the parse proper says what is wrong
  }
  bool tooDeep() const { return tooDeep_; }

 private:
  bool deeper() {
    tooDeep_ = ++depth_ > kDeepestNesting;
    return !tooDeep_;
  }
  bool shallower() {
    --depth_;
    return true;
  }
  int depth_ = 0;
  bool tooDeep_ = false;
};

json Parse(const fs::path& file, const std::string& text) {
  DepthCheck depth;
  json::sax_parse(text, &depth);
  if (depth.tooDeep()) {
    Bad(file, "it is nested more than " + std::to_string(kDeepestNesting) + " levels deep");
  }
  try {
    return json::parse(text);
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

void RemoveRegistration(const fs::path& registry, const Registration& r, const fs::path& server) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(registry, ec))) return;
  const files::ExclusiveLock lock = RegistryLock(registry);
  const json before = Load(registry);
  // The registration is the server's whose path its type library names: a copy of the
  // same server elsewhere that registered later holds it, and keeps it.
  const json* typelib = nullptr;
  if (const auto libs = before.find("typelibs"); libs != before.end())
    if (const auto lib = libs->find(r.typeLibrary); lib != libs->end()) typelib = &*lib;
  if (!typelib || !typelib->is_object() || typelib->value("server", json()) != server.string())
    return;
  json after = before;
  const json entries = RegistryEntries(r, server);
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
