#include "loader/server_library.h"

#include <dlfcn.h>

#include <string>

#include "automation/error.h"
#include "module/entry_points.h"
#include "registry/component_registry.h"

namespace kx::server {

namespace fs = std::filesystem;

std::shared_ptr<ServerLibrary> ServerLibrary::Load(const fs::path& library) {
  void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    Raise(err::CannotCreate, "The component server " + library.string() +
                                 " cannot be loaded: " + (why ? why : "unknown reason"));
  }
  std::shared_ptr<ServerLibrary> loaded(new ServerLibrary(handle, library));
  // Every entry point must be there before any is used.
  for (const char* name :
       {kRegisterName, kUnregisterName, kGetClassObjectName, kCanUnloadName, kLastErrorName}) {
    loaded->entry(name);
  }
  return loaded;
}

ServerLibrary::~ServerLibrary() {
  const auto canUnload = reinterpret_cast<CanUnloadFn>(::dlsym(handle_, kCanUnloadName));
  if (canUnload != nullptr && canUnload() == 0) ::dlclose(handle_);
}

void* ServerLibrary::entry(const char* name) const {
  void* fn = ::dlsym(handle_, name);
  if (fn == nullptr) {
    Raise(err::CannotCreate, "The component server " + path_.string() + " has no entry point " +
                                 name + ": it is not a component server");
  }
  return fn;
}

void ServerLibrary::check(int32_t status) const {
  if (status == 0) return;
  const auto lastError = reinterpret_cast<LastErrorFn>(entry(kLastErrorName));
  Raise(status, lastError());
}

void ServerLibrary::registerServer() {
  check(reinterpret_cast<RegisterFn>(entry(kRegisterName))());
}

void ServerLibrary::unregisterServer() {
  check(reinterpret_cast<RegisterFn>(entry(kUnregisterName))());
}

ClassObject& ServerLibrary::classObject(Guid classId) {
  ClassObject* object = nullptr;
  const std::string id(classId);
  check(reinterpret_cast<GetClassObjectFn>(entry(kGetClassObjectName))(id.c_str(), &object));
  return *object;
}

ObjectRef CreateRegisteredObject(const fs::path& registry, Guid classId, Site& site) {
  std::shared_ptr<ServerLibrary> library = ServerLibrary::Load(RegisteredServer(registry, classId));
  const Variant made = ValueOf(library->classObject(classId).createInstance(site));
  const ObjectRef* object = made.get<ObjectRef>();
  if (object == nullptr || !*object) {
    Raise(err::CannotCreate, "The class object of " + std::string(classId) + " made no object");
  }
  // The object goes first, then the library that holds its code.
  Dispatch* raw = object->get();
  return ObjectRef(raw, [keep = *object, library](Dispatch*) mutable {
    keep.reset();
    library.reset();
  });
}

}  // namespace kx::server
