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

namespace kx::cli {

namespace {

double Number(AnalogIO& control, std::string_view property) {
  return ToR8(host::Get(control, property), Locale::C());
}

// Only 1 means a waveform here; any other IOType is handled as a single point.
bool Waveform(AnalogIO& control) { return Number(control, "IOType") == 1; }

// The command decides the direction; a --set that says otherwise would make `acquire`
// send, so it is refused.
void RefuseDirection(const ControlOptions& o) {
  for (const std::string& s : o.sets) {
    if (EqualsNoCase(s.substr(0, s.find('=')), "IOFunction"))
      throw host::UsageError("--set " + s +
                             ": the command chooses IOFunction; use kestrix acquire or "
                             "kestrix send");
  }
}

// The time a waveform acquisition takes once it has started: every channel's samples,
// converted one after the other at Rate.
std::chrono::duration<double> AcquisitionTime(AnalogIO& control) {
  // For example, 200 samples of 4 channels at a Rate of 4000 take 200 * 4 / 4000 = 0.2 s. A rate
  // of zero or less gives a zero duration instead of a division by zero.
  const double rate = Number(control, "Rate");
  if (rate <= 0) return {};
  return std::chrono::duration<double>(Number(control, "NumSamples") * ChannelCount(control) /
                                       rate);
}

// The channel count plays no part, because LoadSend gives a waveform to one channel only: 1000
// points sent 5 times at a Rate of 1000 take 5 s. A single-point send passes 0 points and so
// expects no time.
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
                    volts ? host::CsvNumber(*volts) : std::string("-")});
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
    throw host::UsageError("give the waveform's file either by --output or by --csv, not both");
  if ((o.output || o.csv) && !waveform) {
    throw host::UsageError(std::string(o.output ? "--output" : "--csv") +
                           " is for a waveform (IOType=1); a single point is printed");
  }
  if (o.csv) return {o.csv, data::DataFormat::Csv};
  if (!o.output) return {};
  const std::optional<data::DataFormat> format = data::FormatOf(*o.output);
  if (!format) {
    throw host::UsageError("--output " + *o.output + ": its suffix names no format; use " +
                           data::kDataSuffixes);
  }
  return {o.output, *format};
}

// The records are read in place and streamed, so that no channel is copied and the file
// is never held whole.
void OutputWaveform(CliContext& cx, const Destination& to, AnalogIO& control) {
  const data::AcquisitionView view = host::AcquisitionOf(control, std::chrono::system_clock::now());
  if (to.file) {
    data::WriteAcquisitionFile(*to.file, to.format, view);
  } else {
    host::StreamCsv(view, cx.out);
  }
}

std::vector<double> SamplesToSend(const TransferOptions& o, AnalogIO& control) {
  if (o.wave) {
    const host::WaveSpec wave = host::ParseWave(*o.wave);
    return host::WaveSamples(wave, ToI4(host::Get(control, "NumSamples"), Locale::C()),
                             Number(control, "Rate"));
  }
  if (o.csv) return host::ReadCsvColumn(files::ReadRegularFile(*o.csv), *o.csv, o.column);
  throw host::UsageError(std::string("a waveform send needs its samples: add --wave ") +
                         host::kWaveForm + " or --csv FILE [--column NAME]");
}

void CheckSendOptions(const TransferOptions& o, bool waveform) {
  if (o.wave && o.csv)
    throw host::UsageError("give the samples either by --wave or by --csv, not both");
  if (o.column && !o.csv)
    throw host::UsageError("--column names a column of --csv FILE: add --csv");
  if (waveform && !o.volts.empty())
    throw host::UsageError(
        "--volts is for a single-point send (IOType=0); a waveform takes --wave or --csv");
  if (!waveform && (o.wave || o.csv))
    throw host::UsageError(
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
    throw host::UsageError("--volts gives " + std::to_string(o.volts.size()) + " voltages for " +
                           std::to_string(count) +
                           " channels: give one per channel of ChannelString");
  }
  for (int32_t i = 0; i < count; ++i) PutChannelData(control, i + 1, Variant(o.volts[i]));
  return 0;
}

// The command's direction, set once the user's settings have chosen the board: a board
// without outputs is refused for a send, since the IOFunction setter would quietly keep
// acquiring on it.
void ChooseDirection(CliControl& c, bool acquire) {
  if (!acquire) host::CheckCanSend(c.control());
  c.set(acquire ? "IOFunction=0" : "IOFunction=1");
}

// Every file the command writes is checked before the run, as the writer would refuse
// it, so that no acquisition is made for a file that cannot take it; one path for two
// files would keep only the last, and a waveform written over the document would lose it.
void CheckFiles(const TransferOptions& o, const Destination& to, bool acquire) {
  const std::optional<std::string>& save = o.control.save;
  const std::optional<std::string> other = acquire ? to.file : o.csv;
  if (save && other && files::SameFile(*save, *other)) {
    throw host::UsageError("--save " + *save + " names the file of " +
                           (acquire ? "the waveform" : "the samples") + ": give each its own path");
  }
  const std::optional<std::string>& doc = o.control.doc;
  if (doc && to.file && files::SameFile(*doc, *to.file)) {
    throw host::UsageError("the waveform's file " + *to.file +
                           " is the document of --doc: give it " + "its own path");
  }
  if (to.file) files::CheckReplaceable(*to.file);
}

}  // namespace

int RunTransfer(CliContext& cx, const TransferOptions& o, Direction direction) {
  RefuseDirection(o.control);
  const bool acquire = direction == Direction::Acquire;
  // The document is locked from its read (--doc may name it too) to its save, which
  // comes before the run.
  std::optional<files::ExclusiveLock> lock;
  if (o.control.save) {
    files::CheckReplaceable(*o.control.save);
    lock.emplace(host::LockDocument(*o.control.save));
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
  host::CheckOperation(control);
  CheckFiles(o, destination, acquire);
  if (const std::optional<std::string> trigger = host::UnreachableTrigger(control))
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

}  // namespace kx::cli
