/*
 * Expands the operation lists into the bodies of ForwardingDriver's methods. Each one calls the
 * inner driver first, then describes the arguments as DriverArg values and hands them to a hook:
 * returned for board calls, whose result becomes the caller's status, and reported for the error
 * report.
 */
#include "driver_interface/forwarding_driver.h"

namespace kx {

#define KX_FORWARD_ARG(form, ...) KX_DRIVER_FORM(KX_FORWARD_ARG_, form, __VA_ARGS__)
#define KX_FORWARD_ARG_IN(type, name) DriverArg(name)
#define KX_FORWARD_ARG_OUT(type, name) DriverArg(OutputArg{})
#define KX_FORWARD_ARG_ARRAY(type, name, count) DriverArg(ArraySize{name.size()})
#define KX_FORWARD_ARG_LIST(type, name, count) DriverArg(std::span<const int16_t>(name))
#define KX_FORWARD_ARG_TEXT(type, name) DriverArg(name)

// The argument array is a local of the generated method and DriverCall only points into it, so a
// hook must copy whatever it wants to keep after it returns.
#define KX_FORWARD_OPERATION(name, ...)                                    \
  int16_t ForwardingDriver::name KX_DRIVER_PARAMS(__VA_ARGS__) {           \
    const int16_t status = inner_.name KX_DRIVER_NAMES(__VA_ARGS__);       \
    const DriverArg args[] = {KX_DRIVER_MAP(KX_FORWARD_ARG, __VA_ARGS__)}; \
    return returned(DriverCall{#name, args}, status);                      \
  }
KX_DRIVER_BOARD_OPERATIONS(KX_FORWARD_OPERATION)

#define KX_FORWARD_REPORT(name, ...)                                       \
  int16_t ForwardingDriver::name KX_DRIVER_PARAMS(__VA_ARGS__) {           \
    const int16_t result = inner_.name KX_DRIVER_NAMES(__VA_ARGS__);       \
    const DriverArg args[] = {KX_DRIVER_MAP(KX_FORWARD_ARG, __VA_ARGS__)}; \
    reported(DriverCall{#name, args});                                     \
    return result;                                                         \
  }
KX_DRIVER_ERROR_REPORT(KX_FORWARD_REPORT)

}  // namespace kx
