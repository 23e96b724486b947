/*
 * Runs a script line by line against one ShellState, so that a control made by one line is there
 * for the next. Each line is split into words, parsed into an action and then performed.
 * Automation failures are printed and the script goes on, while syntax and output errors end it.
 */
#include "shell/shell.h"

#include <string>
#include <vector>

#include "host/interrupt_stop.h"
#include "host/output_check.h"
#include "shell/commands.h"
#include "shell/words.h"

namespace kx::host {

void RunLine(ShellState& shell, std::string_view line) {
  const std::vector<Word> words = SplitWords(line);
  if (words.empty()) return;
  const Command& command = FindCommand(words[0]);
  Action action;
  try {
    action = command.parse(shell, Args(words).subspan(1));
  } catch (const AutomationError& e) {
    // Returning before begin() leaves input queued for a yield waiting for a later command.
    shell.report(e);
    return;
  }
  YieldSchedule& schedule = shell.site.schedule();
  schedule.begin();
  {
    const InterruptStop stop(shell.site);
    shell.perform(action);
  }
  schedule.end();
}

int RunScript(std::istream& in, std::ostream& out, std::ostream& err) {
  ShellState shell(out);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    try {
      RunLine(shell, line);
      CheckOutput(out);
    } catch (const OutputError& e) {
      return OutputFailed(e, err, "kestrix shell");
    } catch (const SyntaxError& e) {
      out.flush();
      err << "syntax: " << number << ": " << e.what() << "\n";
      return kSyntaxStatus;
    }
  }
  return 0;
}

}  // namespace kx::host
