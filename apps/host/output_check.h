#pragma once

#include <ostream>
#include <stdexcept>
#include <string>

namespace kx::host {

// Standard output took a write only in part or not at all: a full disk, a closed pipe.
class OutputError : public std::runtime_error {
 public:
  explicit OutputError(int error);
  int error() const { return error_; }

 private:
  int error_;  // errno's number
};

// Flushes `out` and raises OutputError when that, or any write before it, failed.
void CheckOutput(std::ostream& out);

// Flushes standard output (the stream and the C library's buffer under it) as the last
// thing a command does, and returns `status`, or the status of a failed output.
int FinishOutput(int status, std::ostream& err);

// A failed output ends the command: a closed pipe as a pipe's reader expects, with the
// status of SIGPIPE and no word (the reader is gone); anything else with a message on
// `err` after `who` and status 1.
int OutputFailed(const OutputError& e, std::ostream& err, const std::string& who);

}  // namespace kx::host
