#include "cli/cli.h"

#include <array>
#include <clocale>
#include <new>

#include "automation/error.h"
#include "cli/cli_commands.h"
#include "host/exit_status.h"
#include "host/output_check.h"
#include "kestrix/version.h"

namespace kx::host {

namespace {

constexpr std::array<std::string_view, 9> kWords = {
    "devices", "acquire", "send", "log", "record", "doc", "--help", "--version", "-h"};

constexpr const char* kFooter = R"(
The main job: a triggered block of four channels of the first board, as CSV:
  kestrix acquire --set IOType=1 --set ChannelString=0:3 --set Rate=4000 \
                  --set NumSamples=400 --set WaitForTrigger=1

More commands:
  shell [FILE]          runs the commands of FILE (or of standard input) on controls
  register [LIBRARY]    records the component server in the user's component registry
  unregister [LIBRARY]  removes what register recorded

Each command has its own help:  kestrix COMMAND --help)";

}  // namespace

bool IsCliCommand(std::string_view word) {
  for (std::string_view w : kWords) {
    if (w == word) return true;
  }
  return false;
}

void AddDriverOption(CLI::App& command, std::string& driver) {
  command
      .add_option("--driver", driver,
                  std::string("the board driver: ") + kDriverForms + " (default library)")
      ->type_name("DRIVER");
}

void AddControlOptions(CLI::App& command, ControlOptions& options, bool save) {
  AddDriverOption(command, options.driver);
  command
      .add_option("--doc", options.doc,
                  "the document the settings come from (default: the defaults of a new "
                  "document)")
      ->type_name("FILE");
  command
      .add_option("--set", options.sets,
                  "NAME=VALUE: sets a property through its setter, after the document; "
                  "repeatable, applied in order")
      ->type_name("NAME=VALUE");
  if (save)
    command.add_option("--save", options.save, "writes the resulting document to FILE")
        ->type_name("FILE");
}

std::unique_ptr<CliControl> MakeControl(const ControlOptions& options, std::ostream& err) {
  auto control = std::make_unique<CliControl>(options.driver, err);
  control->restore(options.doc);
  for (const std::string& s : options.sets) control->set(s);
  return control;
}

int Guarded(CliContext& cx, const std::string& command, const std::function<int()>& body) {
  try {
    return body();
  } catch (const UsageError& e) {
    cx.err << "kestrix " << command << ": " << e.what() << "\n";
    return kExitUsage;
  } catch (const OutputError& e) {
    return OutputFailed(e, cx.err, "kestrix " + command);
  } catch (const AutomationError& e) {
    cx.out.flush();
    cx.err << "kestrix " << command << ": error " << e.number() << ": " << e.description() << "\n";
    return kExitFailed;
  } catch (const std::bad_alloc&) {
    // Told as every other failure to get memory is: with its number.
    cx.out.flush();
    cx.err << "kestrix " << command << ": error " << err::OutOfMemory << ": Out of memory\n";
    return kExitFailed;
  } catch (const std::exception& e) {
    cx.out.flush();
    cx.err << "kestrix " << command << ": " << e.what() << "\n";
    return kExitFailed;
  }
}

// The C library's numbers are read and written with a point, whatever the environment
// says, so that option values and tables mean the same everywhere.
int RunCli(int argc, char** argv, std::ostream& out, std::ostream& err) {
  std::setlocale(LC_NUMERIC, "C");
  CLI::App app{"KestrixDAQ: finds data-acquisition boards, acquires and sends analog data",
               "kestrix"};
  app.require_subcommand(1, 1);
  app.footer(kFooter);
  app.set_version_flag("--version", std::string("kestrix ") + KX_VERSION);
  CliContext cx{out, err, {}};
  AddDevicesCommand(app, cx);
  AddTransferCommands(app, cx);
  AddLogCommand(app, cx);
  AddRecordCommand(app, cx);
  AddDocCommand(app, cx);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e, out, err);
    std::string name = "kestrix";
    for (const CLI::App* sub = &app; !sub->get_subcommands().empty();) {
      sub = sub->get_subcommands().front();
      name += " " + sub->get_name();
    }
    err << name << ": " << e.what() << "\nType '" << name << " --help' for the options, with "
        << "examples.\n";
    return kExitUsage;
  }
  return cx.chosen ? cx.chosen() : kExitUsage;
}

}  // namespace kx::host
