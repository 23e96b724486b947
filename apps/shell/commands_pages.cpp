#include "host/face_access.h"
#include "host/printed_forms.h"
#include "log/log_line.h"
#include "shell/commands.h"
#include "toolkit/user_input.h"

namespace kx::shell {

namespace {

Action Pages(ShellState& s, Args a) {
  std::vector<std::string> names;
  for (const Word& w : a) names.push_back(w.text);
  return [&s, names] {
    std::vector<HostedControl*> selection;
    for (const std::string& name : names) selection.push_back(&s.get(name));
    // Without names the selection is the current control alone; otherwise it keeps the order of
    // the words, repeats included.
    if (selection.empty()) selection.push_back(&s.current());
    s.openPages(std::move(selection));
  };
}

// `page changed`, `page PAGE BOX` and `page PAGE BOX = "TEXT"`.
Action Page(ShellState& s, Args a) {
  static constexpr std::string_view kUsage =
      "page changed | page General|Triggers BOX [= \"TEXT\"]";
  if (a.size() == 1 && a[0].is("changed")) {
    return [&s] { s.out << host::PrintedBool(s.pages().changed()) << "\n"; };
  }
  if (!(a.size() == 2 || (a.size() == 4 && a[2].is("=")))) {
    throw SyntaxError("usage: " + std::string(kUsage));
  }
  const std::string page = a[0].text;
  const std::string box = a[1].text;
  if (a.size() == 2) {
    return [&s, page, box] {
      s.out << QuoteText(host::ElementOf(s.pages().page(page), box).text()) << "\n";
    };
  }
  const std::string text = a[3].text;
  return [&s, page, box, text] {
    tk::Form& form = s.pages().page(page);
    tk::Element& e = host::ElementOf(form, box);
    s.input([&form, &e, text] { tk::Type(form, e, text); });
  };
}

Action Apply(ShellState& s, Args a) {
  ExpectArgs(a, 0, 0, "apply");
  return [&s] { s.pages().apply(); };
}

const Command kCommands[] = {
    {"pages", Pages},
    {"page", Page},
    {"apply", Apply},
};

}  // namespace

std::span<const Command> PageCommands() { return kCommands; }

}  // namespace kx::shell
