#include "workbench_driver.h"

#include "automation/error.h"

namespace kx::wb {

namespace {

// The scripted board's default: one board of a type with analog input and output and
// both triggers, so that every path of the face can be tried.
constexpr const char* kDefaultScriptBoards = "1:25";

}  // namespace

void AddDriverOptions(QCommandLineParser& args) {
  args.addOption({"driver", "The board driver: sim, library or script.", "kind", "sim"});
  args.addOption({"sim-config", "The simulated board's configuration file.", "file"});
  args.addOption({"script-boards", "The scripted boards as DEVICE:TYPECODE, comma-separated.",
                  "list", kDefaultScriptBoards});
  args.addOption({"script-polls", "Polls until a scripted acquisition completes.", "n", "1"});
}

void ChooseDriver(UiServices& ui, const QCommandLineParser& args) {
  const QString kind = args.value("driver");
  if (kind == "sim") {
    const QString config = args.value("sim-config");
    ui.drivers().choose(host::DriverChoice::Kind::Sim,
                        config.isEmpty() ? std::nullopt : std::optional(config.toStdString()));
    return;
  }
  if (kind == "library") {
    ui.drivers().choose(host::DriverChoice::Kind::Library, std::nullopt);
    return;
  }
  if (kind != "script") {
    Raise(err::InvalidCall,
          "Unknown driver \"" + kind.toStdString() + "\": use sim, library or script");
  }
  ui.drivers().choose(host::DriverChoice::Kind::Script, std::nullopt);
  ScriptDriver& script = ui.drivers().script();
  for (const QString& board : args.value("script-boards").split(',', Qt::SkipEmptyParts)) {
    const QStringList parts = board.split(':');
    bool okDevice = false, okType = false;
    const int device = parts.value(0).toInt(&okDevice);
    const int type = parts.value(1).toInt(&okType);
    if (parts.size() != 2 || !okDevice || !okType || device < 1 || device > 16) {
      Raise(err::InvalidCall, "A scripted board is DEVICE:TYPECODE with DEVICE 1 to 16, not \"" +
                                  board.toStdString() + "\"");
    }
    script.board(static_cast<int16_t>(device), type);
  }
  bool okPolls = false;
  const int polls = args.value("script-polls").toInt(&okPolls);
  if (!okPolls || polls < 1) Raise(err::InvalidCall, "--script-polls needs a number from 1 up");
  script.polls(polls);
}

}  // namespace kx::wb
