#pragma once

#include <cstdint>

#include "server/class_object.h"

// The entry points of the component server's shared library, looked up by name by hosts
// and by `kestrix register`. Each returns 0 on success or the automation error number of
// its failure, whose description DllLastErrorDescription then gives. DllCanUnloadNow
// returns 0 when the host may unload the library and 1 while it is in use.
#define KX_SERVER_EXPORT __attribute__((visibility("default")))

extern "C" {
KX_SERVER_EXPORT int32_t DllRegisterServer();
KX_SERVER_EXPORT int32_t DllUnregisterServer();
KX_SERVER_EXPORT int32_t DllGetClassObject(const char* classId, kx::ClassObject** classObject);
KX_SERVER_EXPORT int32_t DllCanUnloadNow();
KX_SERVER_EXPORT const char* DllLastErrorDescription();
}

namespace kx::server {

// The entry points' names and types, for the host that loads the library.
using RegisterFn = int32_t (*)();
using GetClassObjectFn = int32_t (*)(const char*, ClassObject**);
using CanUnloadFn = int32_t (*)();
using LastErrorFn = const char* (*)();

// The file name of the library, as the build makes it.
inline constexpr const char* kServerLibraryName = "libKestrixDAQ.so";

inline constexpr const char* kRegisterName = "DllRegisterServer";
inline constexpr const char* kUnregisterName = "DllUnregisterServer";
inline constexpr const char* kGetClassObjectName = "DllGetClassObject";
inline constexpr const char* kCanUnloadName = "DllCanUnloadNow";
inline constexpr const char* kLastErrorName = "DllLastErrorDescription";

}  // namespace kx::server
