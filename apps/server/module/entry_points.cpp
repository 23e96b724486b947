#include "module/entry_points.h"

#include <dlfcn.h>

#include <filesystem>
#include <functional>
#include <string>

#include "registry/component_registry.h"
#include "server/registration.h"

namespace {

// The description of the last failed entry point call, for its caller to show.
std::string gLastError;

// Runs an entry point's work; a failure becomes its error number and description, since
// no exception may leave the library.
int32_t Run(const std::function<void()>& work) {
  const kx::CallResult r = kx::Guarded([&] {
    work();
    return kx::Variant();
  });
  if (r.ok()) return 0;
  gLastError = r.error->description();
  return r.error->number();
}

// Where this library lies, as the registry records it for hosts to load.
std::filesystem::path ThisLibrary() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) == 0 ||
      info.dli_fname == nullptr) {
    kx::Raise(kx::err::AutomationFailure, "The component server cannot tell where it lies");
  }
  return std::filesystem::weakly_canonical(std::filesystem::absolute(info.dli_fname));
}

}  // namespace

extern "C" {

int32_t DllRegisterServer() {
  return Run([] {
    kx::server::AddRegistration(kx::server::ComponentRegistryFile(), kx::ServerRegistration(),
                                ThisLibrary());
  });
}

int32_t DllUnregisterServer() {
  return Run([] {
    kx::server::RemoveRegistration(kx::server::ComponentRegistryFile(), kx::ServerRegistration(),
                                   ThisLibrary());
  });
}

int32_t DllGetClassObject(const char* classId, kx::ClassObject** out) {
  return Run([&] {
    if (out == nullptr || classId == nullptr) kx::Raise(kx::err::InvalidCall);
    *out = kx::FindClassObject(classId);
    if (*out == nullptr) {
      kx::Raise(kx::err::CannotCreate,
                "The component server makes no objects of the class " + std::string(classId));
    }
  });
}

int32_t DllCanUnloadNow() { return kx::CanUnloadServer() ? 0 : 1; }

const char* DllLastErrorDescription() { return gLastError.c_str(); }

}  // extern "C"
