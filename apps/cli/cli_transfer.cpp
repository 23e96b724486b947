#include "automation/convert.h"
#include "automation/text.h"
#include "cli/cli_channels.h"
#include "cli/cli_commands.h"
#include "cli/cli_operation.h"
#include "cli/cli_table.h"
#include "data/acquisition_file.h"
#include "files/read_file.h"
#include "files/replace_file.h"
#include "files/same_file.h"
#include "host/acquisition_table.h"
#include "host/csv.h"
#include "host/document_file.h"
#include "host/exit_status.h"
#include "host/late_bound.h"
#include "host/output_check.h"
#include "host/setting_check.h"
#include "host/trigger_reach.h"
#include "host/wave.h"

namespace kx::host {

namespace {

struct TransferOptions {
  ControlOptions control;
  std::optional<std::string> csv;     // acquire: the table's file; send: the samples' file
  std::optional<std::string> output;  // acquire: a waveform's file, its format by its suffix
  std::optional<std::string> column;  // send: the column of the samples
  std::optional<std::string> wave;    // send: a generated waveform
  std::vector<double> volts;          // send: single-point voltages
};

enum class Direction { Acquire, Send };

double Number(AnalogIO& control, std::string_view property) {
  return ToR8(Get(control, property), Locale::C());
}

bool Waveform(AnalogIO& control) { return Number(control, "IOType") == 1; }

// The command decides the direction; a --set that says otherwise would make `acquire`
// send, so it is refused.
void RefuseDirection(const ControlOptions& o) {
  for (const std::string& s : o.sets) {
    if (EqualsNoCase(s.substr(0, s.find('=')), "IOFunction"))
      throw UsageError("--set " + s +
                       ": the command chooses IOFunction; use kestrix acquire or "
                       "kestrix send");
  }
}

// The time a waveform acquisition takes once it has started: every channel's samples,
// converted one after the other at Rate.
std::chrono::duration<double> AcquisitionTime(AnalogIO& control) {
  const double rate = Number(control, "Rate");
  if (rate <= 0) return {};
  return std::chrono::duration<double>(Number(control, "NumSamples") * ChannelCount(control) /
                                       rate);
}

std::chrono::duration<double> GenerationTime(AnalogIO& control, size_t points) {
  const double rate = Number(control, "Rate");
  if (rate <= 0) return {};
  return std::chrono::duration<double>(static_cast<double>(points) *
                                       Number(control, "NumIterations") / rate);
}

void PrintReadings(std::ostream& out, AnalogIO& control) {
  std::vector<std::vector<std::string>> rows{{"CHANNEL", "GAIN", "VOLTS"}};
  for (const ChannelValues& c : ChannelValuesOf(control)) {
    const std::optional<double> volts = TryR8(c.data, Locale::C());
    rows.push_back({ToText(c.number, Locale::C()), ToText(c.gain, Locale::C()),
                    volts ? CsvNumber(*volts) : std::string("-")});
  }
  PrintAligned(out, rows);
}

// Where an acquired waveform goes: a file in the format chosen, or standard output as CSV.
struct Destination {
  std::optional<std::string> file;
  data::DataFormat format = data::DataFormat::Csv;
};

Destination DestinationOf(const TransferOptions& o, bool waveform) {
  if (o.output && o.csv)
    throw UsageError("give the waveform's file either by --output or by --csv, not both");
  if ((o.output || o.csv) && !waveform) {
    throw UsageError(std::string(o.output ? "--output" : "--csv") +
                     " is for a waveform (IOType=1); a single point is printed");
  }
  if (o.csv) return {o.csv, data::DataFormat::Csv};
  if (!o.output) return {};
  const std::optional<data::DataFormat> format = data::FormatOf(*o.output);
  if (!format) {
    throw UsageError("--output " + *o.output + ": its suffix names no format; use " +
                     data::kDataSuffixes);
  }
  return {o.output, *format};
}

// The records are read in place and streamed, so that no channel is copied and the file
// is never held whole.
void OutputWaveform(CliContext& cx, const Destination& to, AnalogIO& control) {
  const data::AcquisitionView view = AcquisitionOf(control, std::chrono::system_clock::now());
  if (to.file) {
    data::WriteAcquisitionFile(*to.file, to.format, view);
  } else {
    StreamCsv(view, cx.out);
  }
}

std::vector<double> SamplesToSend(const TransferOptions& o, AnalogIO& control) {
  if (o.wave) {
    const WaveSpec wave = ParseWave(*o.wave);
    return WaveSamples(wave, ToI4(Get(control, "NumSamples"), Locale::C()),
                       Number(control, "Rate"));
  }
  if (o.csv) return ReadCsvColumn(files::ReadRegularFile(*o.csv), *o.csv, o.column);
  throw UsageError(std::string("a waveform send needs its samples: add --wave ") + kWaveForm +
                   " or --csv FILE [--column NAME]");
}

void CheckSendOptions(const TransferOptions& o, bool waveform) {
  if (o.wave && o.csv) throw UsageError("give the samples either by --wave or by --csv, not both");
  if (o.column && !o.csv) throw UsageError("--column names a column of --csv FILE: add --csv");
  if (waveform && !o.volts.empty())
    throw UsageError(
        "--volts is for a single-point send (IOType=0); a waveform takes --wave or --csv");
  if (!waveform && (o.wave || o.csv))
    throw UsageError(
        "--wave and --csv are for a waveform send: add --set IOType=1, or give --volts");
}

// Puts what is to be sent into the channel records; returns the waveform's length.
size_t LoadSend(const TransferOptions& o, AnalogIO& control, bool waveform) {
  CheckSendOptions(o, waveform);
  if (waveform) {
    std::vector<double> samples = SamplesToSend(o, control);
    const size_t points = samples.size();
    PutChannelData(control, 1, Variant(DoubleArray{0, std::move(samples)}));
    return points;
  }
  if (o.volts.empty()) return 0;
  const int32_t count = ChannelCount(control);
  if (static_cast<int32_t>(o.volts.size()) != count) {
    throw UsageError("--volts gives " + std::to_string(o.volts.size()) + " voltages for " +
                     std::to_string(count) + " channels: give one per channel of ChannelString");
  }
  for (int32_t i = 0; i < count; ++i) PutChannelData(control, i + 1, Variant(o.volts[i]));
  return 0;
}

// The command's direction, set once the user's settings have chosen the board: a board
// without outputs is refused for a send, since the IOFunction setter would quietly keep
// acquiring on it.
void ChooseDirection(CliControl& c, bool acquire) {
  if (!acquire) CheckCanSend(c.control());
  c.set(acquire ? "IOFunction=0" : "IOFunction=1");
}

// Every file the command writes is checked before the run, as the writer would refuse
// it, so that no acquisition is made for a file that cannot take it; one path for two
// files would keep only the last, and a waveform written over the document would lose it.
void CheckFiles(const TransferOptions& o, const Destination& to, bool acquire) {
  const std::optional<std::string>& save = o.control.save;
  const std::optional<std::string> other = acquire ? to.file : o.csv;
  if (save && other && files::SameFile(*save, *other)) {
    throw UsageError("--save " + *save + " names the file of " +
                     (acquire ? "the waveform" : "the samples") + ": give each its own path");
  }
  const std::optional<std::string>& doc = o.control.doc;
  if (doc && to.file && files::SameFile(*doc, *to.file)) {
    throw UsageError("the waveform's file " + *to.file + " is the document of --doc: give it " +
                     "its own path");
  }
  if (to.file) files::CheckReplaceable(*to.file);
}

int RunTransfer(CliContext& cx, const TransferOptions& o, Direction direction) {
  RefuseDirection(o.control);
  const bool acquire = direction == Direction::Acquire;
  // The document is locked from its read (--doc may name it too) to its save, which
  // comes before the run.
  std::optional<files::ExclusiveLock> lock;
  if (o.control.save) {
    files::CheckReplaceable(*o.control.save);
    lock.emplace(LockDocument(*o.control.save));
  }
  std::unique_ptr<CliControl> c = MakeControl(o.control, cx.err);
  ChooseDirection(*c, acquire);
  AnalogIO& control = c->control();
  RequireChannels(control);
  const bool waveform = Waveform(control);
  const Destination destination = acquire ? DestinationOf(o, waveform) : Destination{};
  Plan plan{acquire ? "Acquire" : "Send"};
  if (acquire) {
    plan.expected = AcquisitionTime(control);
    plan.waits = Number(control, "WaitForTrigger") == 1;
  } else {
    plan.expected = GenerationTime(control, LoadSend(o, control, waveform));
  }
  if (waveform) plan.kind = acquire ? Plan::Kind::Acquisition : Plan::Kind::Generation;
  CheckOperation(control);
  CheckFiles(o, destination, acquire);
  if (const std::optional<std::string> trigger = UnreachableTrigger(control))
    cx.err << "kestrix acquire: warning: " << *trigger << "\n";
  if (o.control.save) c->save(*o.control.save);
  lock.reset();
  const Outcome outcome = RunOperation(*c, plan, cx.err, acquire ? "acquire" : "send");
  // A failed run leaves nothing that could pass for data.
  if (acquire && !outcome.cancelled && !outcome.failed) {
    if (waveform) {
      OutputWaveform(cx, destination, control);
    } else {
      PrintReadings(cx.out, control);
    }
  }
  return ExitStatusOf(outcome);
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
    command->add_option("--wave", o->wave, std::string("generates the waveform: ") + kWaveForm)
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

}  // namespace

void AddTransferCommands(CLI::App& app, CliContext& cx) {
  AddTransfer(app, cx, Direction::Acquire);
  AddTransfer(app, cx, Direction::Send);
}

}  // namespace kx::host
