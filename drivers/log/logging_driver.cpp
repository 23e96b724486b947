#include "log/logging_driver.h"

#include <utility>
#include <vector>

namespace kx {

namespace {

// How each argument appears in a log line: scalars and texts as they are, arrays by
// their size, lists in full; outputs are left out, since the line is written for what
// the caller asked.
struct ToLogArg {
  LogArg operator()(int32_t value) const { return LogArg(value); }
  LogArg operator()(double value) const { return LogArg(value); }
  LogArg operator()(std::string_view text) const { return LogArg(text); }
  LogArg operator()(ArraySize array) const { return LogArg::Values(array.count); }
  LogArg operator()(std::span<const int16_t> list) const { return LogArg::List(list); }
  LogArg operator()(OutputArg) const { return LogArg::Omitted(); }
};

std::string FormatCall(const DriverCall& call, int16_t status) {
  std::vector<LogArg> args;
  args.reserve(call.args.size());
  for (const DriverArg& arg : call.args) args.push_back(std::visit(ToLogArg{}, arg));
  return FormatDriverCall(call.name, args, status);
}

}  // namespace

LoggingDriver::LoggingDriver(Driver& inner, Sink sink)
    : ForwardingDriver(inner), sink_(std::move(sink)) {}

int16_t LoggingDriver::returned(const DriverCall& call, int16_t status) {
  sink_(FormatCall(call, status));
  return status;
}

// The report's result means nothing, so the log shows it as 0 whatever it was; the
// caller still gets what the driver returned.
void LoggingDriver::reported(const DriverCall& call) { sink_(FormatCall(call, 0)); }

}  // namespace kx
