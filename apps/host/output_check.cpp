#include "host/output_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "host/exit_status.h"

namespace kx::host {

namespace {

// A failed output is told once: the command that met it ends, and the last flush does
// not tell it again.
bool told = false;

}  // namespace

OutputError::OutputError(int error)
    : std::runtime_error(std::string("standard output cannot be written (") + std::strerror(error) +
                         ")"),
      error_(error) {}

// A stream keeps no errno of its own: the number is the one that the failed flush (or,
// for an earlier write, the last failure) left; without one, an input/output error.
void CheckOutput(std::ostream& out) {
  errno = 0;
  out.flush();
  if (!out) throw OutputError(errno != 0 ? errno : EIO);
}

int FinishOutput(int status, std::ostream& err) {
  if (told) return status;
  try {
    CheckOutput(std::cout);
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
      throw OutputError(errno != 0 ? errno : EIO);
  } catch (const OutputError& e) {
    return OutputFailed(e, err, "kestrix");
  }
  return status;
}

int OutputFailed(const OutputError& e, std::ostream& err, const std::string& who) {
  told = true;
  if (e.error() == EPIPE) return kExitBrokenPipe;
  err << who << ": " << e.what() << "\n";
  return kExitFailed;
}

}  // namespace kx::host
