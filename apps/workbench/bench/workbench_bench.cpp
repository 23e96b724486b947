// What one frame allows: a model change shown in its widget, and a plot of 16 channels
// of 100 000 samples redrawn; and what waiting costs: the processor time the workbench
// takes while an acquisition waits ten seconds for a trigger that never comes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstring>
#include <ctime>

#include "automation/dispatch.h"
#include "core/analog_io.h"
#include "host/late_bound.h"
#include "workbench/data/channel_table.h"
#include "workbench/data/decimate.h"
#include "workbench/data/waveform_plot.h"
#include "workbench/document/document_window.h"
#include "workbench/document/hosted_control.h"
#include "workbench/face/form_view.h"
#include "workbench/host/workbench_site.h"

namespace kx::wb {
namespace {

// A setter changes the face's model; the view re-reads it and the widget repaints.
void BM_ModelChangeToRepaintedWidget(benchmark::State& state) {
  UiServices ui;
  ui.drivers().choose(host::DriverChoice::Kind::Sim, std::nullopt);
  WorkbenchSite site(ui, [](std::string_view) {});
  std::shared_ptr<AnalogIO> control = AnalogIO::Create(site);
  control->SetIOType(int32_t{1});
  FormView view(control->faceForm(), [](std::function<void()> f) { f(); });
  view.show();
  auto* rate = static_cast<QLineEdit*>(view.widgetOf("txtRate"));
  double r = 1000;
  for (auto _ : state) {
    control->SetRate(r += 1);
    view.refresh();
    rate->repaint();
  }
  if (rate->text().toDouble() != r) state.SkipWithError("the widget does not show the rate");
}
BENCHMARK(BM_ModelChangeToRepaintedWidget)->Unit(benchmark::kMicrosecond);

void BM_PlotRedraw16x100000(benchmark::State& state) {
  PlotData data;
  for (int c = 0; c < 16; ++c) {
    std::vector<double> samples(100000);
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = std::sin(i * 0.001 * (c + 1)) + 0.01 * double(i % 7);
    data.traces.push_back(
        {"ch" + std::to_string(c), ScanTimes(size_t(c), 16, 1e-5), std::move(samples)});
  }
  WaveformPlot plot;
  plot.resize(1200, 600);
  plot.setData(std::move(data));
  QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&image);
    plot.render(p, image.size());
  }
}
BENCHMARK(BM_PlotRedraw16x100000)->Unit(benchmark::kMillisecond);

// The decimation's share of a redraw: 16 channels reduced to 1 200 columns each.
void BM_Decimate16x100000(benchmark::State& state) {
  std::vector<double> samples(100000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(i * 0.001);
  for (auto _ : state) {
    for (int c = 0; c < 16; ++c)
      benchmark::DoNotOptimize(Decimate(samples, 0, samples.size(), 1200));
  }
}
BENCHMARK(BM_Decimate16x100000)->Unit(benchmark::kMillisecond);

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The real-time simulated board with a silent PFI0: a digital trigger wait lasts until
// it is stopped. The counter cpu_per_wall is processor seconds per wall-clock second.
void BM_IdleTriggerWait10s(benchmark::State& state) {
  QTemporaryDir dir;
  const QString config = dir.filePath("boards.json");
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return state.SkipWithError("cannot write the boards");
  file.write(R"({"clock": "real", "boards": [{"device": 1, "type": 206,
                 "pfi0": {"signal": "silent"}}]})");
  file.close();
  UiServices ui;
  ui.drivers().choose(host::DriverChoice::Kind::Sim, config.toStdString());
  ui.setMessage(
      [&](const QString&, const QString& text) { state.SkipWithError(qPrintable(text)); });
  DocumentWindow window(ui, RecentFiles(dir.filePath("recent").toStdString()));
  ui.perform([&] { window.newDocument(); });
  window.show();
  AnalogIO& control = window.current()->control();
  for (auto _ : state) {
    ui.deliver([&] {
      for (auto [name, v] : {std::pair<const char*, Variant>{"ActiveDevice", int32_t{1}},
                             {"IOType", int32_t{1}},
                             {"ChannelString", "0"},
                             {"Rate", 1000.0},
                             {"NumSamples", int32_t{1000}},
                             {"WaitForTrigger", int32_t{1}},
                             {"TriggerType", int32_t{0}}})
        host::Put(control, name, v);
    });
    QTimer::singleShot(10000, [&] { window.stop(); });
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = ProcessSeconds();
    ui.deliver([&] { host::Call(control, "Acquire"); });
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - wall;
    state.counters["cpu_per_wall"] = (ProcessSeconds() - cpu) / waited.count();
  }
}
BENCHMARK(BM_IdleTriggerWait10s)->Iterations(1)->Unit(benchmark::kSecond);

// A field of /proc/self/status (VmRSS, VmHWM) in megabytes.
double StatusMegabytes(const char* field) {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field))
      return line.mid(qsizetype(strlen(field)) + 1).trimmed().split(' ')[0].toDouble() / 1024;
  }
  return 0;
}

// What repeated acquisitions of 16 channels of 10^6 samples (128 MB of volts) leave the
// workbench holding: the records hold the run's arrays once, and the grid and the plot
// view them without copies. Counters: the data, the resident set before the first run
// (the workbench itself), after the last run and at its highest, in megabytes.
void BM_RepeatedRuns16x1e6(benchmark::State& state) {
  QTemporaryDir dir;
  const QString config = dir.filePath("boards.json");
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return state.SkipWithError("cannot write the boards");
  file.write(R"({"clock": "virtual", "samplesPerCheck": 4000000,
                 "boards": [{"device": 1, "type": 206,
                   "inputs": [{"channel": 0, "signal": "sine", "amplitude": 5, "frequency": 10}]}]})");
  file.close();
  UiServices ui;
  ui.drivers().choose(host::DriverChoice::Kind::Sim, config.toStdString());
  ui.setMessage(
      [&](const QString&, const QString& text) { state.SkipWithError(qPrintable(text)); });
  DocumentWindow window(ui, RecentFiles(dir.filePath("recent").toStdString()));
  ui.perform([&] { window.newDocument(); });
  window.show();
  HostedControl& c = *window.current();
  ui.deliver([&] {
    for (auto [name, v] : {std::pair<const char*, Variant>{"ActiveDevice", int32_t{1}},
                           {"IOType", int32_t{1}},
                           {"ChannelString", "0:15"},
                           {"Rate", 1e6},
                           {"NumSamples", int32_t{1'000'000}},
                           {"ShowErrors", int32_t{0}}})
      host::Put(c.control(), name, v);
  });
  const double before = StatusMegabytes("VmRSS:");
  for (auto _ : state) c.deliver([&] { host::Call(c.control(), "Acquire"); });
  if (window.grid().rowCount() != 1'000'000) state.SkipWithError("the run did not complete");
  state.counters["data_MB"] = 16 * 1e6 * sizeof(double) / (1024 * 1024);
  state.counters["rss_before_MB"] = before;
  state.counters["rss_after_MB"] = StatusMegabytes("VmRSS:");
  state.counters["rss_peak_MB"] = StatusMegabytes("VmHWM:");
}
BENCHMARK(BM_RepeatedRuns16x1e6)->Iterations(5)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace kx::wb

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
