#include <malloc.h>

#include <QElapsedTimer>
#include <QStatusBar>
#include <QTabWidget>

#include "automation/convert.h"
#include "automation/error.h"
#include "data/acquisition_file.h"
#include "files/read_file.h"
#include "host/acquisition_table.h"
#include "host/csv.h"
#include "host/late_bound.h"
#include "host/trigger_reach.h"
#include "workbench/data/channel_table.h"
#include "workbench/data/strip_chart.h"
#include "workbench/data/waveform_plot.h"
#include "workbench/document/board_facts.h"
#include "workbench/document/document_window.h"
#include "workbench/document/hosted_control.h"
#include "workbench/document/window_constants.h"
#include "workbench/host/ui_services.h"

namespace kx::wb {

void DocumentWindow::showData() { showChannels(current_); }

namespace {

QString Counted(size_t n, const char* what) {
  return QString("%1 %2%3").arg(n).arg(what).arg(n == 1 ? "" : "s");
}

}  // namespace

// What the plot's title says of the control's last run: what it was, and whether it is
// good, failed (and why) or was stopped, so that no view shows a run as good that is not.
QString DocumentWindow::runTitle(const HostedControl& c, bool send, const QString& what) const {
  const std::optional<host::RunVerdict>& v = c.verdict();
  if (!v) return {};
  const QString name = QString::fromStdString(c.name()) + ": ";
  if (v->stopped != host::StopFrom::Nowhere) {
    QString title = name + "stopped by " + host::StopFromName(v->stopped) +
                    "; the plot and the grid show the previous run";
    const std::optional<host::RunVerdict>& before = c.dataVerdict();
    if (before && !before->good())
      title += ", which failed: " + QString::fromStdString(host::VerdictReason(*before));
    return title;
  }
  const QString operation = send ? "Send" : "Acquire";
  if (!v->good())
    return name + operation + " FAILED, " + what + ": " +
           QString::fromStdString(host::VerdictReason(*v));
  return name + operation + ", " + what;
}

// A waveform send shows the wave it sends, timed by the update rate; anything else the
// records as the last acquisition left them, timed by their places in its scan. The
// grid marks the rows of a run that is not good.
void DocumentWindow::showChannels(HostedControl* c) {
  if (!c) {
    grid_->clear();
    plot_->setData({});
    return;
  }
  AnalogIO& control = c->control();
  const Locale& locale = c->site().locale();
  const bool send = ToI4(host::Get(control, "IOFunction"), locale) == 1;
  const bool waveform = ToI4(host::Get(control, "IOType"), locale) == 1;
  std::vector<Trace> channels =
      send && waveform ? WaveToSend(*control.Channels(), ToR8(host::Get(control, "Rate"), locale))
                       : ChannelTraces(*control.Channels());
  OrderByChannelString(channels, ToText(host::Get(control, "ChannelString"), locale));
  PlotData data;
  for (const Trace& t : channels)
    if (!t.scalar) data.traces.push_back(t);
  if (!data.traces.empty())
    data.triggerLevel = AnalogTriggerLevel(control, locale, data.traces[0].gain);
  const QString what =
      data.traces.empty()
          ? "single point of " + Counted(channels.size(), "channel") + " (in the grid)"
          : Counted(data.traces.size(), "channel");
  data.title = runTitle(*c, send, what).toStdString();
  const std::optional<host::RunVerdict>& shown = c->dataVerdict();
  grid_->show(std::move(channels), locale, BoardResolution(control, locale));
  grid_->setFailed(shown && !shown->good() ? host::VerdictReason(*shown) : std::string());
  plot_->setDecimal(locale.decimal);
  plot_->setData(std::move(data));
}

void DocumentWindow::onControlEvent(HostedControl& c, std::string_view event) {
  if (event == "DataAcquired") c.noteAcquired(std::chrono::system_clock::now());
}

// An operation begins: the views let go of the last run's arrays, so that the run's new
// arrays do not come on top of them.
// A trigger level the board cannot reach is told as the run starts, and with its end.
void DocumentWindow::onRunStarted(HostedControl& c) {
  if (const std::optional<std::string> why = host::UnreachableTrigger(c.control()))
    statusBar()->showMessage(QString::fromStdString(c.name() + ": " + *why));
  if (&c != current_) return;
  grid_->clear();
  plot_->setData({{}, std::nullopt, c.name() + ": running"});
}

// After an operation: the status bar gives its verdict, and the grid and the plot show
// the channels of the control that ran it.
void DocumentWindow::onRunJudged(HostedControl& c) {
  // The last run's arrays, freed while the new ones were made, go back to the system:
  // the allocator would keep them for arrays as large, and the workbench would hold two
  // runs' worth between runs.
  malloc_trim(0);
  const host::RunVerdict& v = *c.verdict();
  const QString name = QString::fromStdString(c.name()) + ": ";
  if (v.stopped != host::StopFrom::Nowhere) {
    statusBar()->showMessage(name + "the run was stopped by " + host::StopFromName(v.stopped) +
                             "; the plot and the grid show the previous run");
  } else if (!v.good()) {
    statusBar()->showMessage(name +
                             "the run failed: " + QString::fromStdString(host::VerdictReason(v)));
  } else {
    statusBar()->showMessage(name + QString::fromStdString(v.status));
  }
  // The note of an unreachable trigger stays with the run's outcome.
  if (const std::optional<std::string> why = host::UnreachableTrigger(c.control()))
    statusBar()->showMessage(statusBar()->currentMessage() + " - " + QString::fromStdString(*why));
  if (current_ == &c) {
    showChannels(&c);
  } else {
    select(&c);
  }
}

// Only a good run is exported: a failed or stopped one would give a file that looks
// good, whatever ShowErrors holds.
void DocumentWindow::exportData(const QString& file) {
  if (!current_) Raise(err::InvalidCall, "No control is selected");
  const std::optional<host::RunVerdict>& v = current_->verdict();
  const std::string name = current_->name();
  if (!v || current_->lastEvent() != "DataAcquired")
    Raise(err::InvalidCall, name + " has no acquisition to export: acquire first");
  if (v->stopped != host::StopFrom::Nowhere)
    Raise(err::InvalidCall,
          "The last run of " + name + " was stopped: its data is not exported; acquire again");
  if (!v->good())
    Raise(err::InvalidCall, "The last run of " + name + " failed (" + host::VerdictReason(*v) +
                                "): its data is not exported");
  data::WriteAcquisitionFile(file.toStdString(),
                             host::AcquisitionOf(current_->control(), current_->acquiredAt()));
}

void DocumentWindow::record(double seconds) {
  if (!current_) Raise(err::InvalidCall, "No control is selected");
  if (ui_.busy()) Raise(err::InvalidCall, "An operation is running: stop it first");
  HostedControl& c = *current_;
  StripChart chart(kStripSeconds);
  QElapsedTimer shown;
  const std::string running = c.name() + ": recording";
  chart.onBlock([&] {
    if (shown.isValid() && shown.elapsed() < kStripRedrawMs) return;
    shown.start();
    strip_->setData(chart.data(running));
  });
  tabs_->setCurrentWidget(strip_);
  std::optional<RecordingVerdict> v;
  c.deliver([&] {
    RecordingPlan plan;
    plan.seconds = seconds;
    v = c.control().record(plan, chart);
  });
  if (!v) return;  // refused: told as the error it is
  const QString outcome = QString::fromStdString(c.name()) + ": " +
                          (v->good ? "" : "the recording FAILED: ") +
                          QString::fromStdString(v->summary());
  strip_->setData(chart.data(outcome.toStdString()));
  statusBar()->showMessage(outcome);
}

void DocumentWindow::setWaveform(std::vector<double> samples) {
  if (!current_) Raise(err::InvalidCall, "No control is selected");
  const ObjectRef first = host::ItemOf(*current_->control().Channels(), int32_t{1});
  host::Put(*first, "Data", Variant(DoubleArray{0, std::move(samples)}));
  showChannels(current_);
}

void DocumentWindow::generateWaveform(const host::WaveSpec& wave, int32_t count) {
  if (!current_) Raise(err::InvalidCall, "No control is selected");
  // The samples are computed for the control's own Rate, so a control must be selected before
  // setWaveform() makes its own check.
  const double rate = ToR8(host::Get(current_->control(), "Rate"), current_->site().locale());
  setWaveform(host::WaveSamples(wave, count, rate));
}

void DocumentWindow::importWaveform(const QString& file, const QString& column) {
  // The file is read and parsed before setWaveform() runs, so a failure there leaves the control's
  // data as it was. An empty column name is passed on as no choice of column.
  const std::string text = files::ReadRegularFile(file.toStdString());
  setWaveform(
      host::ReadCsvColumn(text, file.toStdString(),
                          column.isEmpty() ? std::nullopt : std::optional(column.toStdString())));
}

}  // namespace kx::wb
