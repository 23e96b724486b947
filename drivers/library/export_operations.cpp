// The board operations of the driver library, exported with C linkage and forwarded to
// the simulated board of this process.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "board/status_codes.h"
#include "library/c_abi.h"
#include "library/library_board.h"

namespace {

// A C argument as the driver interface takes it. A null output pointer is written to a
// scratch value; a null or negative-length array is empty, and the board refuses the
// call for its count.
template <class T>
T& Out(T* value) {
  thread_local T scratch{};
  return value ? *value : scratch;
}

template <class T>
std::span<T> Array(T* items, int64_t count) {
  if (!items || count < 0) return {};
  return std::span<T>(items, static_cast<size_t>(count));
}

}  // namespace

#define KX_C_TO_CPP(form, ...) KX_DRIVER_FORM(KX_C_TO_CPP_, form, __VA_ARGS__)
#define KX_C_TO_CPP_IN(type, name) name
#define KX_C_TO_CPP_OUT(type, name) Out(name)
#define KX_C_TO_CPP_ARRAY(type, name, count) Array(name, count)
#define KX_C_TO_CPP_LIST(type, name, count) Array(name, count)

#define KX_EXPORT_OPERATION(name, ...)                                                      \
  extern "C" __attribute__((visibility("default"))) int16_t name KX_C_PARAMS(__VA_ARGS__) { \
    kx::Driver* board = kx::library::Board();                                               \
    if (!board) return kx::board::status::kNotConfigured;                                   \
    return board->name(KX_DRIVER_MAP(KX_C_TO_CPP, __VA_ARGS__));                            \
  }
KX_DRIVER_BOARD_OPERATIONS(KX_EXPORT_OPERATION)

namespace {

int32_t Written(const std::string& text, char* message, int32_t size) {
  if (message && size > 0) {
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    text.copy(message, n);
    message[n] = '\0';
  }
  return static_cast<int32_t>(text.size());
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t KestrixDriverSetupError(char* message,
                                                                                  int32_t size) {
  return Written(kx::library::SetupError(), message, size);
}

extern "C" __attribute__((visibility("default"))) int32_t KestrixDriverChooseBackend(
    const char* name, char* message, int32_t size) {
  return Written(kx::library::ChooseBackend(name ? name : ""), message, size);
}
