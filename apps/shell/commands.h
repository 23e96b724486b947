#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell_state.h"
#include "shell/words.h"

namespace kx::shell {

using Args = std::span<const Word>;
using Action = std::function<void()>;

// A command of the shell. Parsing checks the line's form (raising SyntaxError) and
// returns the action that carries it out.
struct Command {
  std::string_view name;
  Action (*parse)(ShellState& shell, Args args);
  // Face input and face queries, which `during` can queue.
  bool face = false;
};

// The commands, in groups. Names are matched without regard to case.
std::span<const Command> DriverCommands();
std::span<const Command> ControlCommands();
std::span<const Command> DocumentCommands();
std::span<const Command> AutomationCommands();
std::span<const Command> RecordCommands();
std::span<const Command> FaceCommands();
std::span<const Command> PageCommands();

// The command named by the word; raises SyntaxError for one that is not a command.
const Command& FindCommand(const Word& word);

// Raises SyntaxError with the command's usage when the number of arguments is outside
// min..max.
void ExpectArgs(Args args, size_t min, size_t max, std::string_view usage);

}  // namespace kx::shell
