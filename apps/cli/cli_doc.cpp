#include "cli/cli_commands.h"
#include "host/document_file.h"
#include "host/exit_status.h"
#include "host/printed_forms.h"

namespace kx::cli {

int RunShow(CliContext& cx, const DocOptions& o) {
  const host::Document doc = host::LoadDocument(o.file);
  if (doc.controls.empty()) cx.out << "(no control)\n";
  for (const host::ControlSettings& control : doc.controls) {
    cx.out << control.name << " " << control.classId << "\n";
    if (control.entries.empty()) cx.out << "  (no entry: every setting has its default)\n";
    for (const auto& [name, value] : control.entries)
      cx.out << "  " << name << " = " << host::PrintedForm(value) << "\n";
  }
  return host::kExitOk;
}

// The document must be there: a new one is made by `acquire --save` or `send --save`.
int RunSet(CliContext& cx, const DocOptions& o) {
  ControlOptions settings;
  settings.driver = o.driver;
  settings.doc = o.file;
  settings.sets = o.sets;
  // From the read to the save: a `doc set` at the same time waits, then reads this one's.
  const files::ExclusiveLock lock = host::LockDocument(o.file);
  std::unique_ptr<CliControl> c = MakeControl(settings, cx.err);
  c->save(o.file);
  return host::kExitOk;
}

}  // namespace kx::cli
