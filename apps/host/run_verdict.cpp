#include "host/run_verdict.h"

#include <optional>

#include "automation/convert.h"
#include "automation/text.h"
#include "host/face_access.h"

namespace kx::host {

namespace {

// The only status line that the engine writes when it takes a stop.
constexpr std::string_view kAborted = "Data transfer aborted";

bool ErrorStatus(const std::string& status) {
  return FoldCase(status).find("error") != std::string::npos;
}

bool FailedResult(const Variant& result) {
  const std::optional<int32_t> r = TryI4(result, Locale::C());
  return r && *r == -1;
}

// The samples that the run was to acquire: a waveform acquisition's count once it
// started, else one per reading.
int64_t SamplesOf(const WatchedDriver& driver) {
  if (driver.progress().samples > 0) return driver.progress().samples;
  return driver.watched().readings;
}

int64_t UnvouchedOf(const RunVerdict& v, const WatchedDriver& driver) {
  const WatchedCalls& calls = driver.watched();
  if (driver.progress().samples <= 0) {
    // Single point: each failed reading is one sample; a run that failed with every
    // reading good failed before it read, and vouches for none.
    if (calls.failedReadings > 0) return calls.failedReadings;
    return v.controlFailed || v.faulted ? v.samples : 0;
  }
  if (calls.conversionFailed || v.stopped != StopFrom::Nowhere || v.controlFailed || v.faulted)
    return v.samples;
  const int64_t vouched = std::min<int64_t>(calls.vouchedRetrieved, v.samples);
  return v.samples - std::max<int64_t>(vouched, 0);
}

}  // namespace

bool RunVerdict::good() const {
  return failedCalls.empty() && stopped == StopFrom::Nowhere && !controlFailed && !faulted &&
         unvouched == 0;
}

const char* StopFromName(StopFrom from) {
  switch (from) {
    case StopFrom::Nowhere:
      return "nowhere";
    case StopFrom::Face:
      return "the face's Cancel button";
    case StopFrom::Interrupt:
      return "an interrupt";
    case StopFrom::Host:
      return "the host";
  }
  return "nowhere";
}

std::string VerdictReason(const RunVerdict& v) {
  if (v.good()) return "";
  if (!v.failedCalls.empty()) {
    const FailedCall& f = v.failedCalls.front();
    std::string reason = f.call + " failed with status " + std::to_string(f.status);
    if (!f.message.empty()) reason += " (" + f.message + ")";
    return reason;
  }
  if (v.stopped != StopFrom::Nowhere) return std::string("stopped by ") + StopFromName(v.stopped);
  if (v.faulted) return "a fault ended the run";
  if (v.controlFailed) return "the control reports a failure: " + v.status;
  return std::to_string(v.unvouched) + " of " + std::to_string(v.samples) +
         " samples never came from the board";
}

std::vector<std::string> VerdictLines(const RunVerdict& v) {
  if (v.good()) return {"good"};
  std::vector<std::string> lines;
  if (v.stopped != StopFrom::Nowhere) {
    lines.push_back(std::string("stopped by ") + StopFromName(v.stopped));
  } else {
    lines.emplace_back("failed");
  }
  for (const FailedCall& f : v.failedCalls) {
    std::string line = "call " + f.call + " status " + std::to_string(f.status);
    if (!f.message.empty()) line += ": " + f.message;
    lines.push_back(std::move(line));
  }
  if (v.faulted) lines.emplace_back("faulted");
  if (v.controlFailed) lines.push_back("control " + v.status);
  if (v.samples > 0) {
    lines.push_back("unvouched " + std::to_string(v.unvouched) + " of " +
                    std::to_string(v.samples) + " samples");
  }
  return lines;
}

RunVerdict Judge(const WatchedDriver& driver, const std::optional<Variant>& result,
                 const std::optional<std::string>& status) {
  RunVerdict v;
  v.faulted = !result;
  if (result) v.result = *result;
  v.status = status.value_or("");
  v.failedCalls = driver.watched().failed;
  if (v.status == kAborted) {
    const StopFrom noted = driver.notedStop();
    v.stopped = noted == StopFrom::Nowhere ? StopFrom::Face : noted;
  }
  v.controlFailed = FailedResult(v.result) || ErrorStatus(v.status);
  v.samples = SamplesOf(driver);
  v.unvouched = UnvouchedOf(v, driver);
  return v;
}

RunVerdict JudgeRun(AnalogIO& control, WatchedDriver& driver,
                    const std::function<Variant()>& operation) {
  driver.watchCalls();
  const Variant result = operation();
  return Judge(driver, result, ElementOf(control.faceForm(), "lblStatus").caption());
}

RunJudge::RunJudge(std::function<Driver&()> open) : open_(std::move(open)) {}

WatchedDriver& RunJudge::driver() {
  if (!watched_) watched_.emplace(open_());
  return *watched_;
}

void RunJudge::started() {
  if (watched_) watched_->watchCalls();
}

void RunJudge::ended(const std::optional<Variant>& result,
                     const std::optional<std::string>& status) {
  if (watched_) last_ = Judge(*watched_, result, status);
}

void RequestStop(Site& site, WatchedDriver& driver, StopFrom from) noexcept {
  driver.noteStop(from);
  site.requestStop();
}

}  // namespace kx::host
