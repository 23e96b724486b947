#include "shell/shell.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "host/interrupt_stop.h"
#include "host/output_check.h"
#include "shell/commands.h"
#include "shell/words.h"

namespace kx::shell {

void RunLine(ShellState& shell, std::string_view line) {
  const std::vector<Word> words = SplitWords(line);
  if (words.empty()) return;
  const Command& command = FindCommand(words[0]);
  Action action;
  try {
    action = command.parse(shell, Args(words).subspan(1));
  } catch (const AutomationError& e) {
    shell.report(e);
    return;
  }
  YieldSchedule& schedule = shell.site.schedule();
  schedule.begin();
  {
    const host::InterruptStop stop(shell.site);
    shell.perform(action);
  }
  schedule.end();
}

namespace {

// Reads the next line; errno tells why a read failed.
bool NextLine(std::istream& in, std::string& line) {
  errno = 0;
  return static_cast<bool>(std::getline(in, line));
}

}  // namespace

int RunScript(std::istream& in, std::ostream& out, std::ostream& err, std::string_view source) {
  ShellState shell(out);
  std::string line;
  for (int number = 1; NextLine(in, line); ++number) {
    try {
      RunLine(shell, line);
      host::CheckOutput(out);
    } catch (const host::OutputError& e) {
      return host::OutputFailed(e, err, "kestrix shell");
    } catch (const SyntaxError& e) {
      out.flush();
      err << "syntax: " << number << ": " << e.what() << "\n";
      return kSyntaxStatus;
    }
  }
  // The end of the input and a read that failed both end the loop; only the end is one.
  if (in.bad()) {
    const int error = errno != 0 ? errno : EIO;
    out.flush();
    err << "kestrix shell: " << source << " cannot be read (" << std::strerror(error) << ")\n";
    return kUnreadStatus;
  }
  return 0;
}

}  // namespace kx::shell
