#include <optional>
#include <stdexcept>

#include "automation/convert.h"
#include "automation/error.h"
#include "shell/commands.h"
#include "shell/script_values.h"

namespace kx::shell {

namespace {

// Converts by the automation rules where a cast would silently drop high bits. It is called inside
// the actions, so whatever ToI2 raises appears when the command runs, not as a syntax error.
int16_t Short(int32_t v) { return ToI2(Variant(v), Locale::C()); }

// The scripted driver refuses unknown function names and impossible counts.
template <class F>
void Scripted(ShellState& s, F f) {
  try {
    f(s.drivers.script());
  } catch (const std::invalid_argument& e) {
    // Only invalid_argument is translated, keeping its message; other exceptions pass through.
    Raise(err::InvalidCall, e.what());
  }
}

// The driver library is loaded by its fixed name only: a library named by a script
// would run whatever code a script points at.
[[noreturn]] void RefuseLibraryPath() {
  Raise(err::InvalidCall,
        "The driver library is loaded by its name (libnidaq32.so) from the system's library "
        "path, never from a path given in a script");
}

Action Driver(ShellState& s, Args a) {
  constexpr const char* kUsage =
      "driver sim [CONFIG-FILE] | driver library | driver script | driver comedi";
  ExpectArgs(a, 1, 2, kUsage);
  std::optional<std::string> file;
  if (a.size() == 2) file = a[1].text;
  host::DriverChoice::Kind kind;
  if (a[0].is("sim")) {
    kind = host::DriverChoice::Kind::Sim;
  } else if (a[0].is("library")) {
    kind = host::DriverChoice::Kind::Library;
  } else if (a[0].is("script") && !file) {
    kind = host::DriverChoice::Kind::Script;
  } else if (a[0].is("comedi") && !file) {
    kind = host::DriverChoice::Kind::Comedi;
  } else {
    throw SyntaxError(std::string("usage: ") + kUsage);
  }
  if (kind == host::DriverChoice::Kind::Library && file) return [] { RefuseLibraryPath(); };
  return [&s, kind, file] { s.drivers.choose(kind, file); };
}

Action Board(ShellState& s, Args a) {
  ExpectArgs(a, 2, 2, "board DEVICE CODE");
  const int32_t device = ParseInteger(a[0]);
  const int32_t code = ParseInteger(a[1]);
  return
      [&s, device, code] { Scripted(s, [&](ScriptDriver& d) { d.board(Short(device), code); }); };
}

Action Fail(ShellState& s, Args a) {
  ExpectArgs(a, 2, 4, "fail FUNCTION STATUS [SKIP [COUNT]]");
  if (a[0].kind != Word::Kind::Bare)
    throw SyntaxError("usage: fail FUNCTION STATUS [SKIP [COUNT]]");
  const std::string function = a[0].text;
  const int32_t status = ParseInteger(a[1]);
  const int32_t skip = a.size() > 2 ? ParseInteger(a[2]) : 0;
  // Left without a value when COUNT is not given, so the driver can tell that from any number
  // written.
  std::optional<int32_t> count;
  if (a.size() > 3) count = ParseInteger(a[3]);
  return [&s, function, status, skip, count] {
    Scripted(s, [&](ScriptDriver& d) { d.fail(function, Short(status), skip, count); });
  };
}

Action Reading(ShellState& s, Args a) {
  ExpectArgs(a, 1, 1, "reading VOLTS");
  const Variant v = ParseValue(a[0]);
  // Takes a plain number only: 2 parses as I4 and 2.5 as R8, while a quoted "2.5" is text and i2:2
  // is a 16-bit value, so both are refused.
  if (v.type() != VarType::I4 && v.type() != VarType::R8) throw SyntaxError("usage: reading VOLTS");
  const double volts = ToR8(v, Locale::C());
  return [&s, volts] { Scripted(s, [&](ScriptDriver& d) { d.reading(volts); }); };
}

Action Polls(ShellState& s, Args a) {
  ExpectArgs(a, 1, 1, "polls N");
  const int32_t n = ParseInteger(a[0]);
  return [&s, n] { Scripted(s, [&](ScriptDriver& d) { d.polls(n); }); };
}

const Command kCommands[] = {
    {"driver", Driver}, {"board", Board}, {"fail", Fail}, {"reading", Reading}, {"polls", Polls},
};

}  // namespace

std::span<const Command> DriverCommands() { return kCommands; }

}  // namespace kx::shell
