#include "core/identifiers.h"
#include "host/document_file.h"
#include "host/printed_forms.h"
#include "shell/commands.h"

namespace kx::shell {

namespace {

Action Load(ShellState& s, Args a) {
  ExpectArgs(a, 1, 2, "load FILE|empty [NAME]");
  const bool empty = a[0].is("empty");
  const std::string file = a[0].text;
  const std::optional<std::string> name = a.size() > 1 ? std::optional(a[1].text) : std::nullopt;
  return [&s, empty, file, name] {
    const std::string control = name ? *name : s.nextDefaultName();
    MemoryPropertyBag bag;
    if (!empty) {
      bag = MemoryPropertyBag(host::LoadControlSettings(file, control).entries);
    }
    s.create(control, &bag);
  };
}

// The document that a save adds the control to. A file that is there but is no whole
// document is refused, since writing would drop what it holds; `replace` asks for it.
host::Document DocumentToSaveInto(const std::string& file, bool replace) {
  if (replace) return host::Document{};
  try {
    return host::ExistingDocument(file);
  } catch (const AutomationError& e) {
    if (e.number() != host::kBadDocument) throw;
    Raise(host::kBadDocument, e.description() + "; the file is left as it is (\"save " + file +
                                  " replace\" writes a new document in its place)");
  }
}

Action Save(ShellState& s, Args a) {
  ExpectArgs(a, 1, 2, "save FILE [replace]");
  if (a.size() == 2 && !a[1].is("replace")) throw SyntaxError("usage: save FILE [replace]");
  const std::string file = a[0].text;
  const bool replace = a.size() == 2;
  return [&s, file, replace] {
    HostedControl& c = s.current();
    MemoryPropertyBag bag;
    c.control->WriteProperties(bag);
    const files::ExclusiveLock lock = host::LockDocument(file);
    host::Document doc = DocumentToSaveInto(file, replace);
    doc.put({c.name, std::string(kAnalogIOClassId), bag.entries()});
    host::SaveDocument(file, doc);
  };
}

Action ShowEntries(ShellState& s, Args a) {
  ExpectArgs(a, 1, 1, "entries FILE");
  const std::string file = a[0].text;
  return [&s, file] {
    const std::string& name = s.current().name;
    const host::Document doc = host::LoadDocument(file);
    const host::ControlSettings* settings = doc.settingsFor(name);
    if (!settings || settings->entries.empty()) {
      s.out << "(none)\n";
      return;
    }
    for (const auto& [entry, value] : settings->entries) {
      s.out << entry << " = " << host::PrintedForm(value) << "\n";
    }
  };
}

const Command kCommands[] = {
    {"load", Load},
    {"save", Save},
    {"entries", ShowEntries},
};

}  // namespace

std::span<const Command> DocumentCommands() { return kCommands; }

}  // namespace kx::shell
