#include "shell/commands.h"

#include <array>

namespace kx::shell {

const Command& FindCommand(const Word& word) {
  const std::array groups = {DriverCommands(),     ControlCommands(), DocumentCommands(),
                             AutomationCommands(), RecordCommands(),  FaceCommands(),
                             PageCommands()};
  for (std::span<const Command> group : groups) {
    for (const Command& c : group) {
      if (word.is(c.name)) return c;
    }
  }
  throw SyntaxError("unknown command " + word.text);
}

void ExpectArgs(Args args, size_t min, size_t max, std::string_view usage) {
  if (args.size() < min || args.size() > max) throw SyntaxError("usage: " + std::string(usage));
}

}  // namespace kx::shell
