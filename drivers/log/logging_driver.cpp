#include "log/logging_driver.h"

#include <utility>

namespace kx {

// How each argument form appears in a log line: scalars and texts as they are, arrays
// by their size, lists in full; outputs are left out, since the line is written for
// what the caller asked.
#define KX_LOG_ARG(form, ...) KX_DRIVER_FORM(KX_LOG_ARG_, form, __VA_ARGS__)
#define KX_LOG_ARG_IN(type, name) LogArg(name)
#define KX_LOG_ARG_OUT(type, name) LogArg::Omitted()
#define KX_LOG_ARG_ARRAY(type, name, count) LogArg::Values(name.size())
#define KX_LOG_ARG_LIST(type, name, count) LogArg::List(name)
#define KX_LOG_ARG_TEXT(type, name) LogArg(name)

LoggingDriver::LoggingDriver(Driver& inner, Sink sink) : inner_(inner), sink_(std::move(sink)) {}

int16_t LoggingDriver::Record(std::string_view function, std::initializer_list<LogArg> args,
                              int16_t status) {
  sink_(FormatDriverCall(function, args, status));
  return status;
}

#define KX_LOG_OPERATION(name, ...)                                \
  int16_t LoggingDriver::name KX_DRIVER_PARAMS(__VA_ARGS__) {      \
    return Record(#name, {KX_DRIVER_MAP(KX_LOG_ARG, __VA_ARGS__)}, \
                  inner_.name KX_DRIVER_NAMES(__VA_ARGS__));       \
  }
KX_DRIVER_BOARD_OPERATIONS(KX_LOG_OPERATION)

// The report's result means nothing, so the log shows it as 0 whatever it was; the
// caller still gets what the driver returned.
#define KX_LOG_REPORT(name, ...)                                     \
  int16_t LoggingDriver::name KX_DRIVER_PARAMS(__VA_ARGS__) {        \
    const int16_t result = inner_.name KX_DRIVER_NAMES(__VA_ARGS__); \
    Record(#name, {KX_DRIVER_MAP(KX_LOG_ARG, __VA_ARGS__)}, 0);      \
    return result;                                                   \
  }
KX_DRIVER_ERROR_REPORT(KX_LOG_REPORT)

}  // namespace kx
