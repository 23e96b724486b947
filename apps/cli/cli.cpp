#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <array>
#include <clocale>
#include <new>

#include "automation/error.h"
#include "cli/cli_commands.h"
#include "data/acquisition_file.h"
#include "host/exit_status.h"
#include "host/output_check.h"
#include "host/wave.h"
#include "kestrix/version.h"

namespace kx::cli {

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

std::unique_ptr<CliControl> MakeControl(const ControlOptions& options, std::ostream& err) {
  auto control = std::make_unique<CliControl>(options.driver, err);
  control->restore(options.doc);
  for (const std::string& s : options.sets) control->set(s);
  return control;
}

int Guarded(CliContext& cx, const std::string& command, const std::function<int()>& body) {
  try {
    return body();
  } catch (const host::UsageError& e) {
    cx.err << "kestrix " << command << ": " << e.what() << "\n";
    return host::kExitUsage;
  } catch (const host::OutputError& e) {
    return host::OutputFailed(e, cx.err, "kestrix " + command);
  } catch (const AutomationError& e) {
    cx.out.flush();
    cx.err << "kestrix " << command << ": error " << e.number() << ": " << e.description() << "\n";
    return host::kExitFailed;
  } catch (const std::bad_alloc&) {
    // Told as every other failure to get memory is: with its number.
    cx.out.flush();
    cx.err << "kestrix " << command << ": error " << err::OutOfMemory << ": Out of memory\n";
    return host::kExitFailed;
  } catch (const std::exception& e) {
    cx.out.flush();
    cx.err << "kestrix " << command << ": " << e.what() << "\n";
    return host::kExitFailed;
  }
}

namespace {

// --driver, for every command that reaches a board.
void AddDriverOption(CLI::App& command, std::string& driver) {
  command
      .add_option("--driver", driver,
                  std::string("the board driver: ") + host::kDriverForms + " (default library)")
      ->type_name("DRIVER");
}

// --driver, --doc and --set (and --save when `save`) of the commands that work on a
// control.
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

// Every command's options, help and examples, declared into its options struct.

constexpr const char* kDevicesExamples = R"(
Examples:
  kestrix devices                 the boards as a table
  kestrix devices --json          the same for scripts
  kestrix devices --driver sim:boards.json
                                  the boards of a simulated board's configuration
Exit status: 0 boards found, 1 none answered, 2 bad usage.)";

void AddDevicesCommand(CLI::App& app, CliContext& cx) {
  auto o = std::make_shared<DevicesOptions>();
  CLI::App* command = app.add_subcommand("devices", "lists the installed data-acquisition boards");
  AddDriverOption(*command, o->driver);
  command->add_flag("--json", o->json, "prints the boards as JSON");
  command->footer(kDevicesExamples);
  command->callback([&cx, o] {
    cx.chosen = [&cx, o] { return Guarded(cx, "devices", [&] { return RunDevices(cx, *o); }); };
  });
}

constexpr const char* kLogExamples = R"(
Each reading is one CSV row on standard output, written and flushed at once: an ISO 8601
time in UTC, then one column per channel in volts, under a header line. Readings are
timed from the start, so the log does not drift.

Examples:
  kestrix log --every 1 --set ChannelString=0:3 > readings.csv
                      one reading of channels 0 to 3 each second until Ctrl-C
  kestrix log --every 0.1 --count 50 --doc bench.kxd
                      fifty readings with the settings of a document
Exit status: 0 done, 1 a reading, a file or standard output failed, 2 bad usage,
130 stopped by Ctrl-C, 141 standard output was closed.)";

void AddLogCommand(CLI::App& app, CliContext& cx) {
  auto o = std::make_shared<LogOptions>();
  CLI::App* command = app.add_subcommand("log", "logs single-point readings as CSV, one row each");
  AddControlOptions(*command, o->control, true);
  command->add_option("--every", o->every, "seconds between readings")
      ->required()
      ->type_name("SECONDS");
  command->add_option("--count", o->count, "how many readings (default: until Ctrl-C)")
      ->type_name("N");
  command->footer(kLogExamples);
  command->callback([&cx, o] {
    cx.chosen = [&cx, o] { return Guarded(cx, "log", [&] { return RunLog(cx, *o); }); };
  });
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

constexpr const char* kAcquireExamples = R"(
Waveforms are written as CSV: a time column (seconds from the first conversion of each
scan), then one column per channel (ch0, ch1, ...) in volts. --output FILE chooses the
format by FILE's suffix: .csv; .sr, a sigrok session for PulseView and sigrok-cli (float32
volts per channel); .h5, HDF5 (/acquisition/volts, channels x samples, float64, with the
rate, DeltaT, channels, gains, board and trigger as attributes). A single point is printed
as a table of channel, gain and volts. The status line goes to standard error, and so do
the driver's error reports when they are asked for (--set ShowErrors=1).

Examples:
  kestrix acquire --set ChannelString=0:3
                      one reading of channels 0 to 3
  kestrix acquire --set IOType=1 --set ChannelString=0:3 --set Rate=4000 --set NumSamples=200
                      a block of 200 samples of four channels, as CSV
  kestrix acquire --set IOType=1 --set ChannelString=0:3 --set WaitForTrigger=1 --csv block.csv
                      the same, started by the digital trigger at PFI0, into block.csv
  kestrix acquire --set IOType=1 --set ChannelString=0:3 --set NumSamples=10000 --output run.sr
                      a block of 10000 samples of four channels, for PulseView
  kestrix acquire --doc bench.kxd --set NumSamples=1000 --save bench.kxd
                      the settings of a document, changed and kept
Ctrl-C stops a waiting or running acquisition (exit status 130); a second one ends kestrix.
Exit status: 0 done, 1 the operation (any driver call of it), a file or standard output
failed, 2 bad usage, 130 stopped, 141 standard output was closed.)";

constexpr const char* kSendExamples = R"(
A single-point send writes one voltage per channel (--volts); a waveform send (IOType=1)
sends one waveform to the first channel, NumIterations times at Rate, taken from --wave
(NumSamples points of it) or from a column of a CSV table (--csv, --column). The status
line goes to standard error, and so do the driver's error reports when they are asked
for (--set ShowErrors=1).

Examples:
  kestrix send --set ChannelString=0:1 --volts 1.5,-2
                      1.5 V on output 0 and -2 V on output 1
  kestrix send --set IOType=1 --set ChannelString=0 --set Rate=1000 --set NumSamples=1000 \
               --set NumIterations=5 --wave sine:10:2.5
                      five seconds of a 10 Hz sine of 2.5 V amplitude on output 0
  kestrix send --set IOType=1 --set ChannelString=1 --csv block.csv --column ch2
                      the samples of column ch2 of block.csv on output 1
Ctrl-C stops a generation (exit status 130); a second one ends kestrix.
Exit status: 0 done, 1 the operation (any driver call of it), a file or standard output
failed, 2 bad usage, 130 stopped, 141 standard output was closed.)";

void AddTransfer(CLI::App& app, CliContext& cx, Direction direction) {
  auto o = std::make_shared<TransferOptions>();
  const bool acquire = direction == Direction::Acquire;
  CLI::App* command =
      acquire ? app.add_subcommand("acquire", "acquires analog input: one point or a waveform")
              : app.add_subcommand("send", "sends analog output: one point or a waveform");
  AddControlOptions(*command, o->control, true);
  if (acquire) {
    command
        ->add_option("--csv", o->csv,
                     "writes a waveform's table to FILE instead of standard output")
        ->type_name("FILE");
    command
        ->add_option("--output", o->output,
                     "writes a waveform to FILE in the format of its suffix: .csv, .sr, .h5")
        ->type_name("FILE");
  } else {
    command->add_option("--csv", o->csv, "reads the waveform's samples from the CSV table FILE")
        ->type_name("FILE");
    command
        ->add_option("--column", o->column,
                     "the column of --csv by header or 1-based number (default: the first "
                     "that is not time)")
        ->type_name("COLUMN");
    command
        ->add_option("--wave", o->wave, std::string("generates the waveform: ") + host::kWaveForm)
        ->type_name("WAVE");
    command->add_option("--volts", o->volts, "single point: the voltages, one per channel")
        ->delimiter(',')
        ->type_name("V1,V2,...");
  }
  command->footer(acquire ? kAcquireExamples : kSendExamples);
  command->callback([&cx, o, direction, acquire] {
    cx.chosen = [&cx, o, direction, acquire] {
      return Guarded(cx, acquire ? "acquire" : "send",
                     [&] { return RunTransfer(cx, *o, direction); });
    };
  });
}

constexpr const char* kRecordExamples = R"(
A recording writes its file while it runs, in memory that does not grow with its length:
the channels' volts, their times by the board's clock, in the format of the suffix
(.csv, .sr, .h5), as kestrix acquire --output writes a block. The file is made new (an
existing one is kept unless --replace is given, and then until the first block is in)
and synced at least once a second, so a recording cut short keeps what it had. Ctrl-C or
SIGTERM ends it with the file whole. A progress line on a terminal shows the samples per
channel, the seconds recorded, the megabytes written and how full the board's ring is.

Examples:
  kestrix record --set ChannelString=0:3 --set Rate=400000 --duration 3600 --output hour.h5
                      an hour of four channels at 100 kS/s each, to HDF5
  kestrix record --doc bench.kxd --samples 1000000 --output run.csv
                      a million samples per channel with a document's settings

Exit status: 0 recorded to its end, 1 a driver call, an overrun or the file failed (the
message says how many samples per channel the file keeps), 2 bad usage, 130 stopped by
Ctrl-C, 143 stopped by SIGTERM.)";

void AddRecordCommand(CLI::App& app, CliContext& cx) {
  auto o = std::make_shared<RecordOptions>();
  CLI::App* command =
      app.add_subcommand("record", "records continuously to a file until a duration or a count");
  AddControlOptions(*command, o->control, false);
  command->add_option("--output", o->output, std::string("the file: ") + data::kDataSuffixes)
      ->required()
      ->type_name("FILE");
  command->add_option("--duration", o->duration, "seconds to record")->type_name("SECONDS");
  command->add_option("--samples", o->samples, "samples per channel to record")->type_name("N");
  command->add_flag("--replace", o->replace, "records over an existing FILE");
  command->footer(kRecordExamples);
  command->callback([&cx, o] {
    cx.chosen = [&cx, o] { return Guarded(cx, "record", [&] { return RunRecord(cx, *o); }); };
  });
}

void AddTransferCommands(CLI::App& app, CliContext& cx) {
  AddTransfer(app, cx, Direction::Acquire);
  AddTransfer(app, cx, Direction::Send);
}

}  // namespace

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
    return host::kExitUsage;
  }
  return cx.chosen ? cx.chosen() : host::kExitUsage;
}

}  // namespace kx::cli
