/*
 * Turns the workbench's command line into the board driver that its services use. AddDriverOptions
 * declares the options and their defaults, and once that parser has read the command line,
 * ChooseDriver takes the values back out of it. A simulated board gets a configuration file or the
 * built-in boards, a scripted one gets its boards and poll count, and the remaining kind is chosen
 * with no further options.
 */
#include "workbench_driver.h"

#include <QDir>

#include "automation/error.h"

namespace kx::wb {

namespace {

// The scripted board's default: one board of a type with analog input and output and
// both triggers, so that every path of the face can be tried.
constexpr const char* kDefaultScriptBoards = "1:25";

}  // namespace

std::filesystem::path DefaultBoardConfig() {
  const QByteArray config = qgetenv("XDG_CONFIG_HOME");
  const QString base =
      !config.isEmpty() ? QString::fromLocal8Bit(config) : QDir::homePath() + "/.config";
  return std::filesystem::path(base.toStdString()) / "kestrix" / "sim-board.json";
}

void AddDriverOptions(QCommandLineParser& args) {
  args.addOption(
      {"driver", QString("The board driver: ") + host::kDriverForms + ".", "kind", "sim"});
  args.addOption({"sim-config",
                  "The simulated board's configuration file (by default the one Board Setup "
                  "keeps, else the built-in boards).",
                  "file"});
  args.addOption({"script-boards", "The scripted boards as DEVICE:TYPECODE, comma-separated.",
                  "list", kDefaultScriptBoards});
  args.addOption({"script-polls", "Polls until a scripted acquisition completes.", "n", "1"});
}

void ChooseDriver(UiServices& ui, const QCommandLineParser& args) {
  const host::DriverForm form = host::ParseDriverForm(args.value("driver").toStdString());
  if (form.kind == host::DriverChoice::Kind::Sim) {
    // Without a file named, the one that board setup keeps, once it has written one.
    const QString named = form.file ? QString::fromStdString(*form.file) : args.value("sim-config");
    const std::filesystem::path file =
        named.isEmpty() ? DefaultBoardConfig() : std::filesystem::path(named.toStdString());
    // The path is handed over even when no file exists there yet; only the driver choice below
    // depends on that.
    ui.setBoardConfig(file);
    // Only the default path may be missing. A file the user named is passed on unchecked, so a
    // mistyped name does not turn into the built-in boards here.
    const bool builtIn = named.isEmpty() && !std::filesystem::exists(file);
    ui.drivers().choose(form.kind, builtIn ? std::nullopt : std::optional(file.string()));
    return;
  }
  ui.drivers().choose(form.kind, std::nullopt);
  if (form.kind != host::DriverChoice::Kind::Script) return;
  ScriptDriver& script = ui.drivers().script();
  for (const QString& board : args.value("script-boards").split(',', Qt::SkipEmptyParts)) {
    const QStringList parts = board.split(':');
    bool okDevice = false, okType = false;
    // Past the end, value() gives an empty string, which toInt refuses: "1" fails through okType.
    // "1:25:3" converts twice and is caught by the size check.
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
