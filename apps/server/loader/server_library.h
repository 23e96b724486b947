#pragma once

#include <filesystem>
#include <memory>

#include "automation/dispatch.h"
#include "core/site.h"
#include "server/class_object.h"

namespace kx::server {

// A component server's shared library, loaded as a host loads it, reached through its
// standard entry points only. The library stays loaded while this object or an object it
// made is alive, and is unloaded after that only when it says it may be.
class ServerLibrary {
 public:
  // Raises "can't create object" (429) naming the library and the loader's reason when
  // it cannot be loaded or lacks an entry point.
  static std::shared_ptr<ServerLibrary> Load(const std::filesystem::path& library);
  ~ServerLibrary();
  ServerLibrary(const ServerLibrary&) = delete;
  ServerLibrary& operator=(const ServerLibrary&) = delete;

  // Each raises the entry point's own automation error.
  void registerServer();
  void unregisterServer();
  ClassObject& classObject(Guid classId);

 private:
  explicit ServerLibrary(void* handle, std::filesystem::path path)
      : handle_(handle), path_(std::move(path)) {}
  void* entry(const char* name) const;
  void check(int32_t status) const;

  void* handle_;
  std::filesystem::path path_;
};

// Creates an object by its class identifier as a host does: the component registry names
// the class's server, whose class object makes the instance on the host's site. The
// reference keeps the server loaded until its last copy is released.
ObjectRef CreateRegisteredObject(const std::filesystem::path& registry, Guid classId, Site& site);

}  // namespace kx::server
