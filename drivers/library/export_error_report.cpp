// The error report of the driver library, exported with C linkage: the message of a
// nonzero status of either backend on standard error, nothing for 0.
#include <cstdint>
#include <cstdio>
#include <string>

#include "comedi/comedi_status.h"
#include "library/c_abi.h"

#define KX_EXPORT_REPORT(name, ...)                                                         \
  extern "C" __attribute__((visibility("default"))) int16_t name KX_C_PARAMS(__VA_ARGS__) { \
    (void)reserved; /* always 0 */                                                          \
    if (status == 0) return 0;                                                              \
    const std::string text = kx::ErrorReportText(status, callName ? callName : "");         \
    std::fprintf(stderr, "%s\n", text.c_str());                                             \
    return 0;                                                                               \
  }
KX_DRIVER_ERROR_REPORT(KX_EXPORT_REPORT)
