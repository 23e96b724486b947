#pragma once

#include "driver_interface/driver_operations.h"

// The operations as the driver library's C functions: outputs and arrays are pointers,
// texts NUL-terminated. KX_C_PARAMS(ARG, ...) is the parameter list of one of them.
#define KX_C_PARAM(form, ...) KX_DRIVER_FORM(KX_C_PARAM_, form, __VA_ARGS__)
#define KX_C_PARAM_IN(type, name) type name
#define KX_C_PARAM_OUT(type, name) type* name
#define KX_C_PARAM_ARRAY(type, name, count) type* name
#define KX_C_PARAM_LIST(type, name, count) type* name
#define KX_C_PARAM_TEXT(type, name) const type* name
#define KX_C_PARAMS(...) (KX_DRIVER_MAP(KX_C_PARAM, __VA_ARGS__))

// The library function's pointer type, as `KX_C_FUNCTION(NAME)`, declared by
// KX_C_DECLARE_FUNCTION_TYPES below.
#define KX_C_FUNCTION(name) name##_Function
#define KX_C_FUNCTION_TYPE(name, ...) \
  using KX_C_FUNCTION(name) = int16_t(*) KX_C_PARAMS(__VA_ARGS__);

// A function that the project's library exports besides the operations: it writes why
// the library could not set itself up (its configuration could not be read) into
// `message` (at most `size` bytes, NUL-terminated) and returns the length of the whole
// text, or 0 when the library is ready. A library without it is taken to be ready.
#define KX_SETUP_ERROR_FUNCTION "KestrixDriverSetupError"
using KestrixDriverSetupErrorFunction = int32_t (*)(char* message, int32_t size);

// A function that the project's library exports besides the operations: has the library
// use the backend `name` ("sim" or "comedi") whatever its configuration says. Called
// before the first operation; returns 0, or the length of why not (an unknown name, or a
// library already working on another backend) written into `message` as above.
#define KX_CHOOSE_BACKEND_FUNCTION "KestrixDriverChooseBackend"
using KestrixDriverChooseBackendFunction = int32_t (*)(const char* name, char* message,
                                                       int32_t size);

// The fixed names of the two shared libraries.
#define KX_OPERATIONS_LIBRARY "libnidaq32.so"
#define KX_ERROR_REPORT_LIBRARY "libnidex32.so"
