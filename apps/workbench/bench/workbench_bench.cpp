// What one frame allows: a model change shown in its widget, and a plot of 16 channels
// of 100 000 samples redrawn.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <cmath>

#include "core/analog_io.h"
#include "data/decimate.h"
#include "data/waveform_plot.h"
#include "face/form_view.h"
#include "host/workbench_site.h"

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
    Trace t{"ch" + std::to_string(c), 1e-5, std::vector<double>(100000), 16, size_t(c)};
    for (size_t i = 0; i < t.samples.size(); ++i)
      t.samples[i] = std::sin(i * 0.001 * (c + 1)) + 0.01 * double(i % 7);
    data.traces.push_back(std::move(t));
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
