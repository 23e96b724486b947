#include "cli/cli_commands.h"
#include "host/document_file.h"
#include "host/exit_status.h"
#include "host/printed_forms.h"

namespace kx::host {

namespace {

struct DocOptions {
  std::string file;
  std::vector<std::string> sets;  // doc set: NAME=VALUE
  std::string driver = "library";
};

int RunShow(CliContext& cx, const DocOptions& o) {
  const Document doc = LoadDocument(o.file);
  if (doc.controls.empty()) cx.out << "(no control)\n";
  for (const ControlSettings& control : doc.controls) {
    cx.out << control.name << " " << control.classId << "\n";
    if (control.entries.empty()) cx.out << "  (no entry: every setting has its default)\n";
    for (const auto& [name, value] : control.entries)
      cx.out << "  " << name << " = " << PrintedForm(value) << "\n";
  }
  return kExitOk;
}

// The document must be there: a new one is made by `acquire --save` or `send --save`.
int RunSet(CliContext& cx, const DocOptions& o) {
  ControlOptions settings;
  settings.driver = o.driver;
  settings.doc = o.file;
  settings.sets = o.sets;
  // From the read to the save: a `doc set` at the same time waits, then reads this one's.
  const files::ExclusiveLock lock = LockDocument(o.file);
  std::unique_ptr<CliControl> c = MakeControl(settings, cx.err);
  c->save(o.file);
  return kExitOk;
}

constexpr const char* kDocExamples = R"(
Examples:
  kestrix doc show bench.kxd
  kestrix doc set bench.kxd Rate=2000 NumSamples=500
Each has its own help: kestrix doc show --help, kestrix doc set --help.)";

constexpr const char* kShowExamples = R"(
Examples:
  kestrix doc show bench.kxd      the entries of each control of bench.kxd
Exit status: 0 done, 1 the document cannot be read, 2 bad usage.)";

constexpr const char* kSetExamples = R"(
Each value goes through the control's setter, as a host's property write does, so the
document never holds a value the control would refuse; a value the setter does not take
as given is refused (exit status 2) and the document is left as it was. The control is
restored on the board driver (the setters of the device and the channels look at the
boards).

Examples:
  kestrix doc set bench.kxd Rate=2000 NumSamples=500
  kestrix doc set bench.kxd ChannelString=0:3 WaitForTrigger=1
Exit status: 0 done, 1 the document cannot be read or saved, 2 bad usage or a value
refused.)";

}  // namespace

void AddDocCommand(CLI::App& app, CliContext& cx) {
  CLI::App* doc = app.add_subcommand("doc", "shows or changes a document's settings");
  doc->require_subcommand(1, 1);
  doc->footer(kDocExamples);
  auto show = std::make_shared<DocOptions>();
  CLI::App* showCommand = doc->add_subcommand("show", "prints a document's entries");
  showCommand->add_option("FILE", show->file, "the document")->required();
  showCommand->footer(kShowExamples);
  showCommand->callback([&cx, show] {
    cx.chosen = [&cx, show] { return Guarded(cx, "doc show", [&] { return RunShow(cx, *show); }); };
  });
  auto set = std::make_shared<DocOptions>();
  CLI::App* setCommand =
      doc->add_subcommand("set", "changes a document's settings through a control");
  setCommand->add_option("FILE", set->file, "the document")->required();
  setCommand->add_option("ASSIGNMENT", set->sets, "NAME=VALUE, applied in order")->required();
  AddDriverOption(*setCommand, set->driver);
  setCommand->footer(kSetExamples);
  setCommand->callback([&cx, set] {
    cx.chosen = [&cx, set] { return Guarded(cx, "doc set", [&] { return RunSet(cx, *set); }); };
  });
}

}  // namespace kx::host
