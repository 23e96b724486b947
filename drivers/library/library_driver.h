#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "driver_interface/driver.h"
#include "library/c_abi.h"

namespace kx::library {

// The driver library cannot be used: a file that cannot be loaded, a symbol it lacks or
// a library that could not set itself up. The message names the file or the symbol.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file names to load, fixed for every host; tests give others.
struct LibraryNames {
  std::string operations = KX_OPERATIONS_LIBRARY;
  std::string errorReport = KX_ERROR_REPORT_LIBRARY;
};

// The driver interface over the driver library's C functions.
class LibraryDriver : public Driver {
 public:
  // Loads both libraries by name from the system's library search path or, when they
  // are not installed, from the directory of the running program (where the project
  // builds its own), and finds every operation. A `backend` ("sim" or "comedi") has the
  // project's library use it whatever its configuration names. Throws LoadError.
  explicit LibraryDriver(const LibraryNames& names = {}, const std::string& backend = "");
  ~LibraryDriver() override;

  KX_DRIVER_OVERRIDES

 private:
  struct Handle;
  void chooseBackend(const std::string& library, const std::string& backend);
#define KX_LIBRARY_FUNCTION_TYPE(name, ...) KX_C_FUNCTION_TYPE(name, __VA_ARGS__)
  KX_DRIVER_OPERATIONS(KX_LIBRARY_FUNCTION_TYPE)
#undef KX_LIBRARY_FUNCTION_TYPE
  struct Functions {
#define KX_LIBRARY_FUNCTION_FIELD(name, ...) KX_C_FUNCTION(name) name = nullptr;
    KX_DRIVER_OPERATIONS(KX_LIBRARY_FUNCTION_FIELD)
#undef KX_LIBRARY_FUNCTION_FIELD
  };

  std::unique_ptr<Handle> operations_;
  std::unique_ptr<Handle> errorReport_;
  Functions functions_;
};

}  // namespace kx::library
