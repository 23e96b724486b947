#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_control.h"

namespace kx::cli {

// The commands for people, each a plain struct of its options and a function that runs
// it. Only the command line's parser (cli.cpp) knows CLI11: it declares every option
// into these structs and calls the chosen command's function.

// What a command line chose: the streams, and the command to run once parsing is done.
struct CliContext {
  std::ostream& out;
  std::ostream& err;
  std::function<int()> chosen;
};

// kestrix devices
struct DevicesOptions {
  std::string driver = "library";
  bool json = false;
};

int RunDevices(CliContext& cx, const DevicesOptions& o);

// kestrix acquire and kestrix send
struct TransferOptions {
  ControlOptions control;
  std::optional<std::string> csv;     // acquire: the table's file; send: the samples' file
  std::optional<std::string> output;  // acquire: a waveform's file, its format by its suffix
  std::optional<std::string> column;  // send: the column of the samples
  std::optional<std::string> wave;    // send: a generated waveform
  std::vector<double> volts;          // send: single-point voltages
};

enum class Direction { Acquire, Send };

int RunTransfer(CliContext& cx, const TransferOptions& o, Direction direction);

// kestrix log
struct LogOptions {
  ControlOptions control;
  std::string every;             // seconds, read with a point whatever the locale
  std::optional<int64_t> count;  // none: until Ctrl-C
};

int RunLog(CliContext& cx, const LogOptions& o);

// kestrix doc show and kestrix doc set
struct DocOptions {
  std::string file;
  std::vector<std::string> sets;  // doc set: NAME=VALUE
  std::string driver = "library";
};

int RunShow(CliContext& cx, const DocOptions& o);
int RunSet(CliContext& cx, const DocOptions& o);

// kestrix record
struct RecordOptions {
  ControlOptions control;
  std::string output;
  std::optional<std::string> duration;  // seconds, read with a point whatever the locale
  std::optional<int64_t> samples;       // per channel
  bool replace = false;
};

int RunRecord(CliContext& cx, const RecordOptions& o);

// The control of a command: created on the chosen driver, restored from the document or
// the defaults, then set from each --set in order.
std::unique_ptr<CliControl> MakeControl(const ControlOptions& options, std::ostream& err);

// Runs a command's body: a UsageError is told with the command's name and ends with
// kExitUsage, an automation error as `error N: DESCRIPTION` with kExitFailed.
int Guarded(CliContext& cx, const std::string& command, const std::function<int()>& body);

}  // namespace kx::cli
