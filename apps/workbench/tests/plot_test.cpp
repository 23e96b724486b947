#include <QTest>
#include <algorithm>

#include "automation/convert.h"
#include "data/channel_table.h"
#include "data/waveform_plot.h"
#include "document/board_facts.h"
#include "document/document_window.h"
#include "document/hosted_control.h"
#include "engine/sample_time.h"
#include "host/late_bound.h"
#include "host/ui_services.h"
#include "tests/workbench_tests.h"

namespace kx::wb {

namespace {

void Put(WorkbenchFixture& f, const char* name, Variant v) {
  f.ui().deliver([&] { host::Put(f.control().control(), name, v); });
}

// The index of the highest sample of [from, to).
size_t Peak(const std::vector<double>& s, size_t from, size_t to) {
  return size_t(std::max_element(s.begin() + long(from), s.begin() + long(to)) - s.begin());
}

}  // namespace

// The 10 Hz sine on input 0, scanned with one or three more channels at 1 000
// conversions a second: cursors on two adjacent peaks read a tenth of a second, and
// every trace is drawn at the true instant of each of its samples.
void PlotTest::cursorsOnAdjacentPeaksReadTheSine() {
  for (const int channels : {2, 4}) {
    WorkbenchFixture f;
    Put(f, "ActiveDevice", int32_t{1});
    Put(f, "IOType", int32_t{1});
    Put(f, "ChannelString", "0:" + std::to_string(channels - 1));
    Put(f, "Rate", 1000.0);
    Put(f, "NumSamples", int32_t{200});
    f.ui().deliver([&] { host::Call(f.control().control(), "Acquire"); });
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    WaveformPlot& plot = f.window().plot();
    const std::vector<Trace>& traces = plot.data().traces;
    QCOMPARE(traces.size(), size_t(channels));
    const double deltaT = traces[1].time(0) - traces[0].time(0);
    QCOMPARE(deltaT, 0.001);
    // The last channel's last sample is the scan's last conversion.
    QCOMPARE(plot.viewEnd(), SampleTime(199, size_t(channels - 1), size_t(channels), deltaT));
    QCOMPARE(traces[1].time(0), deltaT);
    const size_t period = size_t(1000 / channels / 10);
    const std::vector<double> sine(traces[0].samples.begin(), traces[0].samples.end());
    const size_t a = Peak(sine, 0, period), b = Peak(sine, period, 2 * period);
    plot.setCursor(0, SampleTime(a, 0, size_t(channels), deltaT));
    plot.setCursor(1, SampleTime(b, 0, size_t(channels), deltaT));
    const QString readout = plot.readout();
    QVERIFY2(readout.contains("Δt=0.1 s 1/Δt=10 Hz"), qPrintable(readout));
    // Each cursor reads the peak of the sine, and a value of every other trace.
    QVERIFY2(readout.contains(QString("0: %1 V").arg(sine[a], 0, 'g', 6)), qPrintable(readout));
    for (const Trace& t : traces)
      QVERIFY(readout.count(QString::fromStdString(t.name) + ": ") == 3);
    // Zoomed in, then fitted again (a double click, or Autoscale): the cursors stay.
    plot.setView(0.1, 0.2, -1, 1);
    plot.fit();
    QCOMPARE(plot.readout(), readout);
    QCOMPARE(plot.viewEnd(), SampleTime(199, size_t(channels - 1), size_t(channels), deltaT));
    plot.resize(800, 400);
    SavePicture(plot, QString("plot-%1-channels").arg(channels));
  }
}

// The trigger line lies where the board's trigger is: the level on the trigger's own
// steps, held at the top of its range.
void PlotTest::triggerLineIsTheBoardsLevel() {
  const struct {
    const char* source;
    double level;
    int16_t resolution, gain;
    double volts;
  } cases[] = {{"AIChan", 1.0, 12, 1, 1.015625},   {"AIChan", 9.0, 12, 1, 4.9609375},
               {"AIChan", 0.1, 12, 10, 0.1015625}, {"AIChan", 1.0, 12, 10, 0.49609375},
               {"PFI0", 2.5, 16, 1, 2.5},          {"AIChan", 20.0, 16, 1, 9.9951171875}};
  for (const auto& c : cases)
    QCOMPARE(BoardTriggerVolts(c.source, c.level, c.resolution, c.gain), c.volts);
}

// The grid and the plot write numbers with the same decimal separator, the user's.
void PlotTest::gridAndPlotShareTheLocale() {
  Trace t{"0", ScanTimes(0, 2, 0.001), std::vector<double>{0.5, -1.25}};
  ChannelTable grid;
  grid.show({t}, Locale::German(), 12);
  QCOMPARE(grid.cell(1, 0), std::string("0,002"));
  QCOMPARE(grid.cell(1, 1), std::string("-1,250"));
  WaveformPlot plot;
  plot.setDecimal(Locale::German().decimal);
  plot.setData({{t}, std::nullopt, ""});
  plot.setCursor(0, 0.002);
  QVERIFY2(plot.readout().contains("t=0,002 s") && plot.readout().contains("-1,25 V"),
           qPrintable(plot.readout()));
}

// A channel keeps its legend colour from one run to the next, whatever else was scanned.
void PlotTest::legendColoursStayWithTheirKeys() {
  WaveformPlot plot;
  plot.setData({{Trace{"0", {}, std::vector<double>{0}}, Trace{"1", {}, std::vector<double>{0}}},
                std::nullopt,
                ""});
  const QColor first = plot.colourOf("0"), second = plot.colourOf("1");
  QVERIFY(first != second);
  plot.setData({{Trace{"1", {}, std::vector<double>{0}}, Trace{"0", {}, std::vector<double>{0}}},
                std::nullopt,
                ""});
  QCOMPARE(plot.colourOf("0"), first);
  QCOMPARE(plot.colourOf("1"), second);
}

}  // namespace kx::wb
