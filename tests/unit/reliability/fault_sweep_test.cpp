// A failure at every driver call of every operation path. Each path runs once as it
// should; its log gives the calls it makes, so a call added to a path is swept without
// a change here. Then each call in turn fails (and, separately, the status query after K
// good polls), and the run must still end as a run with that failure ends: a driver
// status never stops a run, only its result, status line and error reports tell of it;
// the face, the trigger, the board and the cancel flag are left as before; and the next
// run on the same control is the same as the first.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/error.h"
#include "board_state.h"
#include "core/analog_io.h"
#include "devices/records.h"
#include "host/printed_forms.h"
#include "logged_host.h"
#include "toolkit/user_input.h"

namespace kx {
void PrintTo(const Variant& v, std::ostream* os) { *os << host::PrintedForm(v); }
}  // namespace kx

namespace kx::test {
namespace {

int injected = 0;  // faults injected over the whole sweep

enum class Kind { AcquirePoint, SendPoint, AcquireWaveform, Generate, GenerateEndless };

struct Path {
  std::string name;
  Kind kind;
  std::function<void(AnalogIO&)> setUp;
};

// A test's listed name shows the path, not the bytes of its function object, which change
// from one discovery to the next.
void PrintTo(const Path& path, std::ostream* os) { *os << path.name; }

// A yield at which the user clicks Cancel while an endless generation plays.
constexpr int kCancelAtYield = 4;

// One control on a 12-bit board with two outputs and both triggers, set up for a path.
struct Rig {
  LoggedSite site;
  std::shared_ptr<AnalogIO> control;
  std::shared_ptr<EventLog> events = std::make_shared<EventLog>();

  Rig(const Path& path, int16_t showErrors, int32_t polls) {
    site.script.board(1, 25);
    control = AnalogIO::Create(site);
    control->events().connect(events);
    control->SetActiveDevice(Variant(int32_t{1}));
    control->SetShowErrors(Variant(int32_t{showErrors}));
    control->SetRate(Variant(1000.0));
    control->SetNumSamples(Variant(int32_t{4}));
    path.setUp(*control);
    site.script.polls(path.kind == Kind::GenerateEndless ? 1000000 : polls);
    if (path.kind == Kind::GenerateEndless) {
      site.onYield = [this] {
        tk::Form& face = control->faceForm();
        if (site.yields == kCancelAtYield) tk::ClickAt(face, face.get("cmdCancel"));
      };
    }
  }
};

// What one run did.
struct Outcome {
  std::optional<Variant> result;  // nothing when the run raised
  std::string status;
  std::vector<std::string> events;
  std::vector<std::string> log;
  std::vector<std::string> reports;  // the error reports with a nonzero status
  bool faceRestored = false;
  BoardState board;
};

Outcome RunOnce(Rig& rig) {
  rig.site.log.clear();
  rig.site.yields = 0;
  rig.events->names.clear();
  Outcome out;
  try {
    out.result = rig.control->Acquire();
  } catch (const AutomationError& e) {
    ADD_FAILURE() << "a driver status ended the run with error " << e.number() << ": "
                  << e.description();
  }
  out.status = rig.control->faceForm().get("lblStatus").caption();
  out.events = rig.events->names;
  out.log = rig.site.log;
  for (const std::string& line : out.log) {
    out.board.see(line);
    if (FunctionOf(line) == "NIDAQErrorHandler" && line.find("(0, ") == std::string::npos) {
      out.reports.push_back(line);
    }
  }
  out.faceRestored = FaceRestored(*rig.control);
  return out;
}

// The calls of a run in order, the error reports left out.
std::vector<std::string> Calls(const std::vector<std::string>& log) {
  std::vector<std::string> calls;
  for (const std::string& line : log) {
    const std::string name(FunctionOf(line));
    if (name != "NIDAQErrorHandler") calls.push_back(name);
  }
  return calls;
}

// The report name that follows call `index` of the log in a run without failures, or
// nothing for a call that is not reported.
std::optional<std::string> ReportName(const std::vector<std::string>& log, size_t index) {
  size_t seen = 0;
  for (size_t i = 0; i < log.size(); ++i) {
    if (FunctionOf(log[i]) == "NIDAQErrorHandler") continue;
    if (seen++ != index) continue;
    if (i + 1 == log.size() || FunctionOf(log[i + 1]) != "NIDAQErrorHandler") return {};
    const std::string& next = log[i + 1];
    const size_t open = next.find('"');
    return next.substr(open + 1, next.find('"', open + 1) - open - 1);
  }
  return {};
}

std::string ReportLine(const std::string& name) {
  return "driver NIDAQErrorHandler(" + std::to_string(kInjected) + ", \"" + name + "\", 0) = 0";
}

std::string Sent(const std::string& status, bool failed) {
  return failed ? status + "error" : status + "sucessful";
}

// The status line and the events that a run whose failure was (or was not) reported must
// end with; an endless generation that the failure did not end is cancelled.
void ExpectEnd(const Path& path, const Outcome& out, bool reported, bool endedByFault) {
  const bool cancelled = path.kind == Kind::GenerateEndless && !endedByFault;
  const bool onePoint = path.kind == Kind::AcquirePoint || path.kind == Kind::SendPoint;
  const int16_t result = onePoint && reported ? -1 : 0;
  ASSERT_TRUE(out.result);
  EXPECT_EQ(*out.result, Variant(result));
  switch (path.kind) {
    case Kind::AcquirePoint:
      EXPECT_EQ(out.status, Sent("Data acqusition ", reported));
      EXPECT_EQ(out.events, std::vector<std::string>{"DataAcquired"});
      break;
    case Kind::SendPoint:
      EXPECT_EQ(out.status, Sent("Data transfer ", reported));
      EXPECT_EQ(out.events, std::vector<std::string>{"DataSent"});
      break;
    case Kind::AcquireWaveform:
      EXPECT_EQ(out.status, "Data transfer sucessful");
      EXPECT_EQ(out.events, std::vector<std::string>{"DataAcquired"});
      break;
    case Kind::Generate:
    case Kind::GenerateEndless:
      EXPECT_EQ(out.status, cancelled ? "Data transfer aborted" : "Data transfer sucessful");
      EXPECT_EQ(out.events,
                cancelled ? std::vector<std::string>{} : std::vector<std::string>{"DataSent"});
      break;
  }
}

// Whatever failed, nothing is left behind, and the next run is the first one again.
void ExpectLeftAsBefore(Rig& rig, const Outcome& out, const Outcome& baseline,
                        const std::string& function) {
  EXPECT_TRUE(out.faceRestored);
  EXPECT_FALSE(out.board.triggerArmed());
  EXPECT_FALSE(out.board.acquiring());
  EXPECT_FALSE(out.board.generating());
  rig.site.script.fail(function, 0);
  const Outcome next = RunOnce(rig);
  EXPECT_EQ(next.log, baseline.log) << "the run after the failure differs";
  EXPECT_EQ(next.status, baseline.status);
  EXPECT_EQ(next.events, baseline.events);
}

// Which failures end an endless generation before the user cancels it: a failed start
// of the output, or a failed status query whose yield comes before the click (a click in
// the yield right after the failed query still cancels).
bool EndsOutput(const std::string& function, int occurrence) {
  if (function == "WFM_Check") return occurrence + 1 < kCancelAtYield;
  return function == "WFM_Group_Control" && occurrence == 0;
}

class FaultSweep : public ::testing::TestWithParam<Path> {
 protected:
  static void TearDownTestSuite() {
    std::cout << "[ sweep    ] " << injected << " driver faults injected\n";
  }
};

TEST_P(FaultSweep, EveryCallFailsInTurn) {
  const Path& path = GetParam();
  // The calls, and which of them are reported under which name, come from a run that
  // reports every call.
  Rig reporting(path, 1, 1);
  const Outcome reported = RunOnce(reporting);
  ASSERT_TRUE(reported.reports.empty());
  const std::vector<std::string> calls = Calls(reported.log);
  ASSERT_FALSE(calls.empty());
  for (const int16_t showErrors : {int16_t{1}, int16_t{0}}) {
    Rig first(path, showErrors, 1);
    const Outcome baseline = RunOnce(first);
    ASSERT_EQ(Calls(baseline.log), calls);
    for (size_t i = 0; i < calls.size(); ++i) {
      const int occurrence =
          static_cast<int>(std::count(calls.begin(), calls.begin() + i, calls[i]));
      SCOPED_TRACE(path.name + ", ShowErrors " + std::to_string(showErrors) + ": call " +
                   std::to_string(i) + " " + calls[i] + " #" + std::to_string(occurrence));
      Rig rig(path, showErrors, 1);
      rig.site.script.fail(calls[i], kInjected, occurrence, 1);
      ++injected;
      const Outcome out = RunOnce(rig);
      const bool endsOutput = EndsOutput(calls[i], occurrence);
      std::optional<std::string> name = ReportName(reported.log, i);
      // A status query of an endless output is reported when its failure ends the loop,
      // and not when the user cancels.
      if (path.kind == Kind::GenerateEndless && calls[i] == "WFM_Check") {
        name = endsOutput ? std::optional(calls[i]) : std::nullopt;
      }
      if (showErrors > 0 && name) {
        EXPECT_NE(std::find(out.reports.begin(), out.reports.end(), ReportLine(*name)),
                  out.reports.end())
            << "no report \"" << *name << "\" of the failure";
      }
      for (const std::string& report : out.reports) {
        EXPECT_TRUE(showErrors > 0 && name) << "unexpected report: " << report;
      }
      ExpectEnd(path, out, name.has_value(), endsOutput);
      ExpectLeftAsBefore(rig, out, baseline, calls[i]);
    }
  }
}

// The status query fails after K good polls: the polling loop ends there as at a
// completed acquisition or output, and the run goes on to its end.
class PollSweep : public FaultSweep {};

TEST_P(PollSweep, TheStatusQueryFailsAfterGoodPolls) {
  const Path& path = GetParam();
  const bool output = path.kind == Kind::Generate || path.kind == Kind::GenerateEndless;
  const std::string query = output ? "WFM_Check" : "DAQ_Check";
  constexpr int32_t kPolls = 3;
  Rig first(path, 1, kPolls);
  const Outcome baseline = RunOnce(first);
  for (int32_t good = 0; good < kPolls; ++good) {
    SCOPED_TRACE(path.name + ": " + query + " fails after " + std::to_string(good));
    Rig rig(path, 1, kPolls);
    rig.site.script.fail(query, kInjected, good, 1);
    ++injected;
    const Outcome out = RunOnce(rig);
    const auto queries = std::count_if(out.log.begin(), out.log.end(), [&](const std::string& l) {
      return FunctionOf(l) == query;
    });
    EXPECT_EQ(queries, good + 1) << "the loop went on past the failed query";
    EXPECT_NE(std::find(out.reports.begin(), out.reports.end(), ReportLine(query)),
              out.reports.end());
    ExpectEnd(path, out, true, true);
    ExpectLeftAsBefore(rig, out, baseline, query);
  }
}

// The paths: single point both ways; one channel and a scan, each without a trigger,
// with the digital trigger and with the analog trigger on each source and edge; a finite
// generation and one that plays until the user cancels it.
std::vector<Path> Paths() {
  auto point = [](int32_t function) {
    return [function](AnalogIO& c) {
      c.SetIOType(Variant(int32_t{0}));
      c.SetIOFunction(Variant(function));
      c.SetChannelString(Variant("0,1"));
      for (int32_t i = 1; i <= 2; ++i) {
        ObjectAs<KestrixDAQChannel>(c.Channels()->At(i))->Data = Variant(1.5 * i);
      }
    };
  };
  std::vector<Path> paths = {{"PointAcquire", Kind::AcquirePoint, point(0)},
                             {"PointSend", Kind::SendPoint, point(1)}};
  struct Trigger {
    std::string name;
    int32_t wait, type, source, edge;
  };
  const std::vector<Trigger> triggers = {
      {"NoTrigger", 0, 0, 0, 0},           {"Digital", 1, 0, 0, 0},
      {"AnalogPfi0Rising", 1, 1, 0, 0},    {"AnalogPfi0Falling", 1, 1, 0, 1},
      {"AnalogChannelRising", 1, 1, 1, 0}, {"AnalogChannelFalling", 1, 1, 1, 1}};
  for (const char* channels : {"3", "3,0,5"}) {
    for (const Trigger& t : triggers) {
      paths.push_back({std::string(channels[1] ? "Scan" : "OneChannel") + t.name,
                       Kind::AcquireWaveform, [t, channels](AnalogIO& c) {
                         c.SetIOType(Variant(int32_t{1}));
                         c.SetIOFunction(Variant(int32_t{0}));
                         c.SetWaitForTrigger(Variant(t.wait));
                         c.SetTriggerType(Variant(t.type));
                         c.SetTriggerSource(Variant(t.source));
                         c.SetTriggerEdge(Variant(t.edge));
                         c.SetTriggerLevel(Variant(2.5));
                         c.SetChannelString(Variant(channels));
                       }});
    }
  }
  auto generation = [](int32_t iterations) {
    return [iterations](AnalogIO& c) {
      c.SetIOType(Variant(int32_t{1}));
      c.SetIOFunction(Variant(int32_t{1}));
      c.SetNumIterations(Variant(iterations));
      c.SetChannelString(Variant("1"));
      ObjectAs<KestrixDAQChannel>(c.Channels()->At(1))->Data =
          Variant(DoubleArray{0, {0.5, 1.0, -1.5}});
    };
  };
  paths.push_back({"Generate", Kind::Generate, generation(2)});
  paths.push_back({"GenerateEndless", Kind::GenerateEndless, generation(0)});
  return paths;
}

std::vector<Path> WaveformPaths() {
  std::vector<Path> paths = Paths();
  std::erase_if(paths, [](const Path& p) {
    return p.kind == Kind::AcquirePoint || p.kind == Kind::SendPoint;
  });
  return paths;
}

std::string NameOf(const ::testing::TestParamInfo<Path>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Paths, FaultSweep, ::testing::ValuesIn(Paths()), NameOf);
INSTANTIATE_TEST_SUITE_P(Paths, PollSweep, ::testing::ValuesIn(WaveformPaths()), NameOf);

}  // namespace
}  // namespace kx::test
