#include <QStatusBar>

#include "automation/convert.h"
#include "automation/error.h"
#include "data/acquisition_file.h"
#include "data/channel_table.h"
#include "data/waveform_plot.h"
#include "document/board_facts.h"
#include "document/document_window.h"
#include "document/hosted_control.h"
#include "files/read_file.h"
#include "host/acquisition_table.h"
#include "host/csv.h"
#include "host/late_bound.h"
#include "host/ui_services.h"

namespace kx::wb {

void DocumentWindow::showData() { showChannels(current_, {}); }

namespace {

QString Counted(size_t n, const char* what) {
  return QString("%1 %2%3").arg(n).arg(what).arg(n == 1 ? "" : "s");
}

}  // namespace

// A waveform send shows the wave it sends, timed by the update rate; anything else the
// records as the last acquisition left them, timed by their places in its scan.
void DocumentWindow::showChannels(HostedControl* c, std::string_view event) {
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
  if (!event.empty()) {
    const QString what =
        data.traces.empty()
            ? "single point of " + Counted(channels.size(), "channel") + " (in the grid)"
            : Counted(data.traces.size(), "channel");
    data.title =
        (QString::fromStdString(c->name()) + ": " + (event == "DataSent" ? "Send, " : "Acquire, ") +
         what + (ui_.faultsThisRun() ? " with errors" : ""))
            .toStdString();
  }
  grid_->show(std::move(channels), locale, BoardResolution(control, locale));
  plot_->setDecimal(locale.decimal);
  plot_->setData(std::move(data));
}

// After an operation: the grid and the plot show the channels of the control that ran it.
void DocumentWindow::onControlEvent(HostedControl& c, std::string_view event) {
  if (event == "DataAcquired") c.noteAcquired(std::chrono::system_clock::now());
  statusBar()->showMessage(QString("%1: %2").arg(
      QString::fromStdString(c.name()),
      QString::fromStdString(c.control().faceForm().get("lblStatus").caption())));
  select(&c);
  showChannels(&c, event);
}

void DocumentWindow::exportData(const QString& file) {
  if (!current_) Raise(err::InvalidCall, "No control is selected");
  data::WriteAcquisitionFile(file.toStdString(),
                             host::AcquisitionOf(current_->control(), current_->acquiredAt()));
}

void DocumentWindow::setWaveform(std::vector<double> samples) {
  if (!current_) Raise(err::InvalidCall, "No control is selected");
  const ObjectRef first = host::ItemOf(*current_->control().Channels(), int32_t{1});
  host::Put(*first, "Data", Variant(DoubleArray{0, std::move(samples)}));
  showChannels(current_, {});
}

void DocumentWindow::generateWaveform(const host::WaveSpec& wave, int32_t count) {
  if (!current_) Raise(err::InvalidCall, "No control is selected");
  const double rate = ToR8(host::Get(current_->control(), "Rate"), current_->site().locale());
  setWaveform(host::WaveSamples(wave, count, rate));
}

void DocumentWindow::importWaveform(const QString& file, const QString& column) {
  const std::string text = files::ReadRegularFile(file.toStdString());
  setWaveform(
      host::ReadCsvColumn(text, file.toStdString(),
                          column.isEmpty() ? std::nullopt : std::optional(column.toStdString())));
}

}  // namespace kx::wb
