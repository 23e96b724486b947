#include <time.h>

#include <cmath>
#include <cstdio>

#include "automation/convert.h"
#include "automation/text.h"
#include "cli/cli_channels.h"
#include "cli/cli_commands.h"
#include "cli/cli_operation.h"
#include "data/utc_timestamp.h"
#include "host/csv.h"
#include "host/exit_status.h"
#include "host/interrupt_stop.h"
#include "host/late_bound.h"
#include "host/output_check.h"

namespace kx::cli {

namespace {

using Clock = std::chrono::system_clock;

// The longest interval is a day and the most readings a billion: the time of any reading
// from the start then stays far inside what the steady clock counts.
constexpr double kLongestInterval = 86400.0;
constexpr int64_t kMostReadings = 1000000000;

double Interval(const std::string& every) {
  const std::optional<double> s = ParseNumber(every, Locale::C());
  if (!s || !std::isfinite(*s) || *s <= 0)
    throw host::UsageError("--every " + every +
                           " is no time: give the seconds between readings, e.g. 0.5");
  if (*s > kLongestInterval)
    throw host::UsageError("--every " + every + " is more than a day: give at most 86400 seconds");
  return *s;
}

// Sleeps until `until`, or until Ctrl-C; returns false for Ctrl-C.
bool SleepUntil(std::chrono::steady_clock::time_point until) {
  for (;;) {
    if (host::InterruptStop::interrupted()) return false;
    const auto left = until - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return true;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    const timespec wait{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    ::nanosleep(&wait, nullptr);
  }
}

void RefuseOperation(const ControlOptions& o) {
  for (const std::string& s : o.sets) {
    const std::string name = s.substr(0, s.find('='));
    if (EqualsNoCase(name, "IOFunction") || EqualsNoCase(name, "IOType"))
      throw host::UsageError("--set " + s +
                             ": a log is single-point acquisition; for a waveform use "
                             "kestrix acquire --set IOType=1");
  }
}

std::vector<std::string> Header(AnalogIO& control) {
  std::vector<std::string> fields{"time"};
  for (const ChannelValues& c : ChannelValuesOf(control)) fields.push_back(ChannelName(c));
  return fields;
}

std::vector<std::string> Row(AnalogIO& control, Clock::time_point when) {
  std::vector<std::string> fields{data::UtcTimestamp(when)};
  for (const ChannelValues& c : ChannelValuesOf(control)) {
    fields.push_back(host::CsvNumber(ToR8(c.data, Locale::C())));
  }
  return fields;
}

// One reading per interval, counted from the start so that slow readings do not make
// the log drift. A reading that fails is told on the error stream and leaves no row;
// the log goes on and ends with status 1.
}  // namespace

int RunLog(CliContext& cx, const LogOptions& o) {
  RefuseOperation(o.control);
  const double every = Interval(o.every);
  if (o.count && (*o.count < 1 || *o.count > kMostReadings))
    throw host::UsageError(
        "--count must be from 1 to 1000000000 (leave it out to log until Ctrl-C)");
  ControlOptions settings = o.control;
  settings.sets.insert(settings.sets.begin(), {"IOType=0", "IOFunction=0"});
  std::unique_ptr<CliControl> c = MakeControl(settings, cx.err);
  AnalogIO& control = c->control();
  RequireChannels(control);
  if (o.control.save) c->save(*o.control.save);
  const host::InterruptStop stop(c->site(), host::SecondInterrupt::EndsProcess);
  const auto start = std::chrono::steady_clock::now();
  bool anyFailed = false;
  bool header = false;
  for (int64_t i = 0; !o.count || i < *o.count; ++i) {
    const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(every * static_cast<double>(i)));
    if (!SleepUntil(due)) break;
    const Clock::time_point when = Clock::now();
    Variant result;
    const bool succeeded =
        CallsSucceeded(*c, cx.err, "log", [&] { result = host::Call(control, "Acquire"); });
    const std::string status = c->status();
    if (!header) {
      cx.out << host::CsvLine(Header(control));
      host::CheckOutput(cx.out);
      header = true;
    }
    if (!succeeded || TryI4(result, Locale::C()) == -1) {
      cx.err << "kestrix log: " << data::UtcTimestamp(when) << ": " << status << "\n";
      anyFailed = true;
      continue;
    }
    cx.out << host::CsvLine(Row(control, when));
    host::CheckOutput(cx.out);
  }
  if (host::InterruptStop::interrupted()) return host::kExitCancelled;
  return anyFailed ? host::kExitFailed : host::kExitOk;
}

}  // namespace kx::cli
