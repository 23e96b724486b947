#include <cstdio>

#include "automation/collection.h"
#include "automation/text.h"
#include "host/late_bound.h"
#include "host/printed_forms.h"
#include "host/run_verdict.h"
#include "shell/commands.h"
#include "shell/script_values.h"

namespace kx::shell {

namespace {

Action GetCommand(ShellState& s, Args a) {
  ExpectArgs(a, 1, 1, "get PROPERTY");
  const std::string property = a[0].text;
  return [&s, property] { s.out << host::PrintedForm(host::Get(s.control(), property)) << "\n"; };
}

Action PutCommand(ShellState& s, Args a) {
  ExpectArgs(a, 2, 2, "put PROPERTY VALUE");
  const std::string property = a[0].text;
  const Variant value = ParseValue(a[1]);
  return [&s, property, value] { host::Put(s.control(), property, value); };
}

// What `putref` stores: nothing, a new empty collection, or the object that a property
// of this control (PROPERTY) or of another (CONTROL.PROPERTY) holds.
Variant Reference(ShellState& s, const std::string& ref) {
  if (EqualsNoCase(ref, "nothing")) return Variant::Nothing();
  if (EqualsNoCase(ref, "new")) return Variant(Collection::Create());
  const size_t dot = ref.find('.');
  if (dot == std::string::npos) return Variant(host::GetObject(s.control(), ref));
  return Variant(host::GetObject(*s.get(ref.substr(0, dot)).control, ref.substr(dot + 1)));
}

Action PutRefCommand(ShellState& s, Args a) {
  static constexpr std::string_view kUsage =
      "putref PROPERTY nothing|new|PROPERTY|CONTROL.PROPERTY";
  ExpectArgs(a, 2, 2, kUsage);
  if (a[1].kind != Word::Kind::Bare) throw SyntaxError("usage: " + std::string(kUsage));
  const std::string property = a[0].text;
  const std::string ref = a[1].text;
  return [&s, property, ref] { host::PutRef(s.control(), property, Reference(s, ref)); };
}

Action CallCommand(ShellState& s, Args a) {
  ExpectArgs(a, 1, 1, "call METHOD");
  const std::string method = a[0].text;
  return [&s, method] {
    const Variant result = host::Call(s.control(), method);
    s.out << host::PrintedForm(result) << "\n";
  };
}

// The verdict of the current control's last run, started by `call` or from the face:
// its first line says good, failed or stopped, the lines under it why.
Action VerdictCommand(ShellState& s, Args a) {
  ExpectArgs(a, 0, 0, "verdict");
  return [&s] {
    const std::optional<host::RunVerdict>& last = s.current().site->judge().last();
    if (!last) {
      s.out << "none\n";
      return;
    }
    const std::vector<std::string> lines = host::VerdictLines(*last);
    for (size_t i = 0; i < lines.size(); ++i) s.out << (i == 0 ? "" : "  ") << lines[i] << "\n";
  };
}

Action DispIdCommand(ShellState& s, Args a) {
  ExpectArgs(a, 1, 1, "dispid NAME");
  const std::string name = a[0].text;
  return [&s, name] {
    const std::optional<DispId> id = s.control().typeInfo().idOfName(name);
    if (!id) Raise(err::NotSupported);
    char text[16];
    // The prefix, eight digits and the terminator take 11 of the 16 characters. A negative id
    // prints in two's complement, -4 as 0xFFFFFFFC.
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(*id));
    s.out << text << "\n";
  };
}

const Command kCommands[] = {
    {"get", GetCommand},   {"put", PutCommand},       {"putref", PutRefCommand},
    {"call", CallCommand}, {"dispid", DispIdCommand}, {"verdict", VerdictCommand},
};

}  // namespace

std::span<const Command> AutomationCommands() { return kCommands; }

}  // namespace kx::shell
