#include "workbench/workbench_driver.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "automation/error.h"
#include "host/board_config.h"

namespace kx::wb {

namespace {

// The scripted board's default: one board of a type with analog input and output and
// both triggers, so that every path of the face can be tried.
constexpr const char* kDefaultScriptBoards = "1:25";

// A configuration that names a backend is the driver library's own (real boards through
// comedilib, or the simulated board by name): the library reads it, as kestrix does.
bool NamesBackend(const std::filesystem::path& file) {
  std::ifstream in(file);
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  return j.is_object() && j.contains("backend");
}

void ChooseSim(UiServices& ui, const QString& named) {
  if (!named.isEmpty()) {
    const std::filesystem::path file(named.toStdString());
    // A file the user names must be there, as for kestrix's KESTRIX_SIM_CONFIG.
    if (!std::filesystem::exists(file))
      Raise(err::CannotCreate,
            "The simulated board's configuration " + file.string() + " is not there");
    ui.setBoardConfig(file, true);
    ui.drivers().choose(host::DriverChoice::Kind::Sim, file.string());
    return;
  }
  const host::BoardConfigFile chosen = host::ChosenBoardConfig();
  if (chosen.named) return ChooseSim(ui, QString::fromStdString(chosen.path));
  const std::filesystem::path file(chosen.path);
  const bool there = !chosen.path.empty() && std::filesystem::exists(file);
  if (there && NamesBackend(file)) {
    ui.drivers().choose(host::DriverChoice::Kind::Library, std::nullopt);
    return;
  }
  ui.setBoardConfig(file, false);
  ui.drivers().choose(host::DriverChoice::Kind::Sim,
                      there ? std::optional(file.string()) : std::nullopt);
}

}  // namespace

void AddDriverOptions(QCommandLineParser& args) {
  args.addOption(
      {"driver", QString("The board driver: ") + host::kDriverForms + ".", "kind", "sim"});
  args.addOption({"sim-config",
                  "The simulated board's configuration file (by default the one kestrix reads: "
                  "KESTRIX_SIM_CONFIG, else ~/.config/kestrix/sim.json, else the built-in "
                  "boards).",
                  "file"});
  args.addOption({"script-boards", "The scripted boards as DEVICE:TYPECODE, comma-separated.",
                  "list", kDefaultScriptBoards});
  args.addOption({"script-polls", "Polls until a scripted acquisition completes.", "n", "1"});
}

void ChooseDriver(UiServices& ui, const QCommandLineParser& args) {
  const host::DriverForm form = host::ParseDriverForm(args.value("driver").toStdString());
  if (form.kind == host::DriverChoice::Kind::Sim) {
    return ChooseSim(ui, form.file ? QString::fromStdString(*form.file) : args.value("sim-config"));
  }
  ui.drivers().choose(form.kind, std::nullopt);
  if (form.kind != host::DriverChoice::Kind::Script) return;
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
