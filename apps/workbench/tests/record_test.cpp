#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "engine/sample_time.h"
#include "host/late_bound.h"
#include "workbench/data/strip_chart.h"
#include "workbench/data/waveform_plot.h"
#include "workbench/document/document_window.h"
#include "workbench/document/hosted_control.h"
#include "workbench/host/ui_services.h"
#include "workbench/tests/workbench_tests.h"

namespace kx::wb {

namespace {

// Channel j's sample g is j x 1000 + g, so that what the chart keeps shows where it came
// from.
void Feed(StripChart& chart, size_t channels, int64_t blocks, int64_t perBlock) {
  std::vector<std::vector<double>> volts(channels, std::vector<double>(size_t(perBlock)));
  std::vector<std::span<const double>> spans(volts.begin(), volts.end());
  for (int64_t b = 0; b < blocks; ++b) {
    for (size_t j = 0; j < channels; ++j)
      for (int64_t i = 0; i < perBlock; ++i)
        volts[j][size_t(i)] = double(j) * 1e6 + double(b * perBlock + i);
    chart.write({spans, b * perBlock, 1e-3, 0.5});
  }
}

}  // namespace

// However long the recording, the chart keeps at most kShown samples a channel, of the
// last seconds, every stride-th one, each at the instant it was converted.
void RecordTest::theChartKeepsTheLastSecondsAtTheirInstants() {
  const struct {
    double seconds;
    int64_t stride;  // 2 channels, a conversion a millisecond: 500 samples a second each
  } cases[] = {{5, 1}, {100, 13}};
  for (const auto& c : cases) {
    StripChart chart(c.seconds);
    RecordingLayout layout;
    layout.channels = {{"0", 0, 1}, {"5", 5, 1}};
    layout.deltaT = 1e-3;
    chart.begin(layout);
    Feed(chart, 2, 100, 1000);
    const PlotData data = chart.data("t");
    QCOMPARE(data.traces.size(), size_t{2});
    for (size_t j = 0; j < 2; ++j) {
      const Trace& t = data.traces[j];
      QVERIFY(t.samples.size() <= StripChart::kShown);
      QCOMPARE(t.step(), double(c.stride) * 2e-3);
      // The last sample kept is the last on the stride, at its true instant.
      const double last = t.samples[t.samples.size() - 1] - double(j) * 1e6;
      QCOMPARE(last, double((99999 / c.stride) * c.stride));
      QCOMPARE(t.time(t.samples.size() - 1), SampleTime(size_t(last), j, 2, 1e-3));
      QCOMPARE(t.time(0), SampleTime(size_t(t.samples[0] - double(j) * 1e6), j, 2, 1e-3));
    }
    QCOMPARE(data.traces[1].name, std::string("5"));
  }
}

// Waveform > Record for two seconds of two channels: the Recording tab's lanes end at the
// recording's end and the status bar says it was recorded; a longer one stops on Stop.
void RecordTest::aRecordingScrollsAndStops() {
  WorkbenchFixture f("[]");
  HostedControl& c = f.control();
  f.ui().deliver([&] {
    for (auto [name, v] : {std::pair<const char*, Variant>{"ActiveDevice", int32_t{1}},
                           {"IOType", int32_t{1}},
                           {"ChannelString", "0:1"},
                           {"Rate", 1000.0}})
      host::Put(c.control(), name, v);
  });
  f.ui().perform([&] { f.window().record(2); });
  QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
  const QString status = f.window().statusBar()->currentMessage();
  QVERIFY2(status.startsWith("AnalogIO1: recorded"), qPrintable(status));
  const PlotData& shown = f.window().strip().data();
  QCOMPARE(shown.traces.size(), size_t{2});
  QVERIFY(f.window().strip().viewEnd() <= 2.0 && f.window().strip().viewEnd() > 1.9);
  QCOMPARE(f.window().strip().layout(), WaveformPlot::Layout::Lanes);
  SavePicture(f.window().strip(), "recording");

  QTimer::singleShot(100, [&] { f.window().stop(); });
  f.ui().perform([&] { f.window().record(1e6); });
  const QString stopped = f.window().statusBar()->currentMessage();
  QVERIFY2(stopped.contains("FAILED") && stopped.contains("stopped"), qPrintable(stopped));
  QVERIFY(f.window().strip().data().traces[0].samples.size() <= StripChart::kShown);
  f.window().dataTabs().setCurrentIndex(0);
}

}  // namespace kx::wb
