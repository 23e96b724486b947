#include "library/library_driver.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "board/status_codes.h"

namespace kx::library {

namespace {

// The directory of the running program, with a trailing slash; "" when unknown.
std::string ProgramDirectory() {
  std::vector<char> path(PATH_MAX + 1);
  // readlink returns -1 on failure and adds no terminating zero, so the text is built from exactly
  // the n bytes it reports.
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return "";
  std::string text(path.data(), static_cast<size_t>(n));
  // "/opt/app/run" gives "/opt/app/"; without a slash, npos + 1 wraps to 0 and the result is
  // empty.
  return text.substr(0, text.rfind('/') + 1);
}

// Whether an array argument holds the `count` elements the call says it has.
template <class Span>
bool Holds(const Span& items, int64_t count) {
  // The sign is tested first because a negative count cast to size_t would become huge; such a
  // count passes and is left to the library to judge.
  return count <= 0 || items.size() >= static_cast<size_t>(count);
}

}  // namespace

// One loaded library, closed with its owner.
struct LibraryDriver::Handle {
  explicit Handle(const std::string& name) : name(name) {
    handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      // Copied at once, because the second dlopen can replace the text dlerror points to; the
      // exception reports why the first attempt failed, not the fallback.
      const std::string first = dlerror();
      const std::string beside = ProgramDirectory();
      if (!beside.empty()) handle = dlopen((beside + name).c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!handle)
        throw LoadError("The board driver library " + name + " cannot be loaded: " + first);
    }
  }
  ~Handle() { dlclose(handle); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  void* symbol(const char* symbolName, bool required) const {
    dlerror();
    void* address = dlsym(handle, symbolName);
    if (!address && required)
      throw LoadError("The board driver library " + name + " has no function " + symbolName);
    return address;
  }

  std::string name;
  void* handle = nullptr;
};

LibraryDriver::LibraryDriver(const LibraryNames& names, const std::string& backend)
    : operations_(std::make_unique<Handle>(names.operations)),
      errorReport_(std::make_unique<Handle>(names.errorReport)) {
#define KX_FIND_OPERATION(name, ...) \
  functions_.name = reinterpret_cast<KX_C_FUNCTION(name)>(operations_->symbol(#name, true));
  KX_DRIVER_BOARD_OPERATIONS(KX_FIND_OPERATION)
#undef KX_FIND_OPERATION
#define KX_FIND_REPORT(name, ...) \
  functions_.name = reinterpret_cast<KX_C_FUNCTION(name)>(errorReport_->symbol(#name, true));
  KX_DRIVER_ERROR_REPORT(KX_FIND_REPORT)
#undef KX_FIND_REPORT
  if (!backend.empty()) chooseBackend(names.operations, backend);
  // This function is optional: a library without it is taken as set up, and one that has it
  // signals a failure by a positive result and a message.
  const auto setupError = reinterpret_cast<KestrixDriverSetupErrorFunction>(
      operations_->symbol(KX_SETUP_ERROR_FUNCTION, false));
  if (setupError) {
    std::vector<char> message(1024);
    if (setupError(message.data(), static_cast<int32_t>(message.size())) > 0)
      throw LoadError(names.operations + ": " + message.data());
  }
}

void LibraryDriver::chooseBackend(const std::string& library, const std::string& backend) {
  const auto choose = reinterpret_cast<KestrixDriverChooseBackendFunction>(
      operations_->symbol(KX_CHOOSE_BACKEND_FUNCTION, false));
  if (!choose)
    throw LoadError("The board driver library " + library + " has no backends to choose from (" +
                    backend + ")");
  std::vector<char> message(1024);
  if (choose(backend.c_str(), message.data(), static_cast<int32_t>(message.size())) > 0)
    throw LoadError(library + ": " + message.data());
}

LibraryDriver::~LibraryDriver() = default;

// A call whose array is shorter than its count never reaches the library, which would
// read or write past the caller's buffer.
#define KX_HOLDS(form, ...) KX_DRIVER_FORM(KX_HOLDS_, form, __VA_ARGS__)
#define KX_HOLDS_IN(type, name) true
#define KX_HOLDS_OUT(type, name) true
#define KX_HOLDS_TEXT(type, name) true
#define KX_HOLDS_ARRAY(type, name, count) Holds(name, count)
#define KX_HOLDS_LIST(type, name, count) Holds(name, count)

#define KX_CPP_TO_C(form, ...) KX_DRIVER_FORM(KX_CPP_TO_C_, form, __VA_ARGS__)
#define KX_CPP_TO_C_IN(type, name) name
#define KX_CPP_TO_C_OUT(type, name) &name
#define KX_CPP_TO_C_ARRAY(type, name, count) name.data()
#define KX_CPP_TO_C_LIST(type, name, count) name.data()
#define KX_CPP_TO_C_TEXT(type, name) std::string(name).c_str()

#define KX_CALL_LIBRARY(name, ...)                                   \
  int16_t LibraryDriver::name KX_DRIVER_PARAMS(__VA_ARGS__) {        \
    for (bool holds : {KX_DRIVER_MAP(KX_HOLDS, __VA_ARGS__)})        \
      if (!holds) return board::status::kBadCount;                   \
    return functions_.name(KX_DRIVER_MAP(KX_CPP_TO_C, __VA_ARGS__)); \
  }
KX_DRIVER_OPERATIONS(KX_CALL_LIBRARY)

}  // namespace kx::library
