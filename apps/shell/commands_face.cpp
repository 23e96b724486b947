#include "host/face_access.h"
#include "shell/commands.h"
#include "shell/script_values.h"
#include "toolkit/user_input.h"

namespace kx::shell {

namespace {

// Face input on the current control's face, the element found when the command runs.
Action OnElement(ShellState& s, const std::string& name,
                 std::function<void(tk::Form&, tk::Element&)> f) {
  return [&s, name, f] {
    tk::Form& form = s.control().faceForm();
    tk::Element& e = host::ElementOf(form, name);
    s.input([&form, &e, f] { f(form, e); });
  };
}

Action Face(ShellState& s, Args a) {
  ExpectArgs(a, 2, 2, "face ELEMENT PROPERTY");
  const std::string element = a[0].text;
  const std::string property = a[1].text;
  return [&s, element, property] {
    s.out << host::FaceProperty(host::ElementOf(s.control().faceForm(), element), property) << "\n";
  };
}

Action Front(ShellState& s, Args a) {
  ExpectArgs(a, 2, 2, "front ELEMENT ELEMENT");
  const std::string first = a[0].text;
  const std::string second = a[1].text;
  return [&s, first, second] {
    const tk::Form& form = s.control().faceForm();
    const tk::Element& x = host::ElementOf(form, first);
    const tk::Element& y = host::ElementOf(form, second);
    s.out << (form.isInFront(x, y) ? x.name() : y.name()) << "\n";
  };
}

Action Focused(ShellState& s, Args a) {
  ExpectArgs(a, 0, 0, "focused");
  return [&s] {
    const tk::Element* e = s.control().faceForm().focused();
    s.out << (e ? e->name() : "none") << "\n";
  };
}

Action Click(ShellState& s, Args a) {
  ExpectArgs(a, 1, 1, "click ELEMENT");
  return OnElement(s, a[0].text, [](tk::Form& f, tk::Element& e) { tk::ClickAt(f, e); });
}

Action Press(ShellState& s, Args a) {
  ExpectArgs(a, 1, 1, "press ELEMENT");
  return OnElement(s, a[0].text, [](tk::Form& f, tk::Element& e) { tk::Press(f, e); });
}

Action Type(ShellState& s, Args a) {
  ExpectArgs(a, 2, 2, "type ELEMENT \"TEXT\"");
  const std::string text = a[1].text;
  return OnElement(s, a[0].text, [text](tk::Form& f, tk::Element& e) { tk::Type(f, e, text); });
}

Action Focus(ShellState& s, Args a) {
  ExpectArgs(a, 1, 1, "focus ELEMENT");
  return OnElement(s, a[0].text, [](tk::Form& f, tk::Element& e) { tk::Focus(f, e); });
}

Action Spin(ShellState& s, Args a) {
  ExpectArgs(a, 2, 2, "spin ELEMENT up|down");
  // Both words are tested here because the flag below would take anything but "up" as down.
  if (!a[1].is("up") && !a[1].is("down")) throw SyntaxError("usage: spin ELEMENT up|down");
  const bool up = a[1].is("up");
  return OnElement(s, a[0].text, [up](tk::Form& f, tk::Element& e) { tk::Spin(f, e, up); });
}

// Queues a face command for the Nth yield of the next operation (see YieldSchedule).
Action During(ShellState& s, Args a) {
  if (a.size() < 2) throw SyntaxError("usage: during N COMMAND ...");
  const int32_t n = ParseInteger(a[0]);
  if (n < 1) throw SyntaxError("during counts yields from 1");
  const Command& command = FindCommand(a[1]);
  // `during` itself does not carry the flag, so `during 1 during 2 click X` is refused and queued
  // commands cannot nest.
  if (!command.face) {
    throw SyntaxError("during queues face commands and queries only, not " + a[1].text);
  }
  // Parsed now, so a mistake in the queued command is reported on this line and not at the yield.
  // In `during 2 click OK` the first two words are used here and only OK is passed on.
  const Action action = command.parse(s, a.subspan(2));
  return [&s, n, action] { s.site.schedule().add(n, [&s, action] { s.perform(action); }); };
}

// The third value marks what `during` may queue.
const Command kCommands[] = {
    {"face", Face, true},   {"front", Front, true}, {"focused", Focused, true},
    {"click", Click, true}, {"press", Press, true}, {"type", Type, true},
    {"focus", Focus, true}, {"spin", Spin, true},   {"during", During},
};

}  // namespace

std::span<const Command> FaceCommands() { return kCommands; }

}  // namespace kx::shell
