#pragma once

#include <stdexcept>

namespace kx::host {

// Exit statuses of the commands of `kestrix`.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;        // the operation or a file reported a failure
inline constexpr int kExitUsage = 2;         // the command line is wrong
inline constexpr int kExitCancelled = 130;   // Ctrl-C stopped the operation (128 + SIGINT)
inline constexpr int kExitBrokenPipe = 141;  // the reader of standard output left (128 + SIGPIPE)

// A command line that names something that cannot be: the message says what to type
// instead. Raised after the options are parsed, by checks that the parser cannot make.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kx::host
