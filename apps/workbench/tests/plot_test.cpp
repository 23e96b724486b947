#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "automation/convert.h"
#include "engine/sample_time.h"
#include "host/late_bound.h"
#include "workbench/data/channel_table.h"
#include "workbench/data/waveform_plot.h"
#include "workbench/document/board_facts.h"
#include "workbench/document/document_window.h"
#include "workbench/document/hosted_control.h"
#include "workbench/host/ui_services.h"
#include "workbench/tests/workbench_tests.h"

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
    f.control().deliver([&] { host::Call(f.control().control(), "Acquire"); });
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

namespace kx::wb {

namespace {

// 16 channels of 2 000 samples, channel c a sine of (c + 1) x 0.3 V about c volts.
PlotData SixteenChannels() {
  PlotData data;
  for (size_t c = 0; c < 16; ++c) {
    std::vector<double> s(2000);
    for (size_t i = 0; i < s.size(); ++i)
      s[i] = double(c) + 0.3 * double(c + 1) * std::sin(double(i) * 0.01 * double(c + 1));
    data.traces.push_back({std::to_string(c), ScanTimes(c, 16, 1e-5), std::move(s)});
  }
  return data;
}

}  // namespace

// A 50 Hz wave made for an output is plotted at one sample per update of the control's
// Rate, whatever DeltaT the records kept from an earlier acquisition of four channels, or
// from none (an output document just opened).
void PlotTest::aWaveToSendIsTimedByItsUpdateRate() {
  const struct {
    const char* before;  // what the records went through before the wave was made
    bool acquired;
  } cases[] = {{"a 4-channel acquisition", true}, {"an output document opened", false}};
  for (const auto& c : cases) {
    WorkbenchFixture f;
    Put(f, "ActiveDevice", int32_t{1});
    Put(f, "IOType", int32_t{1});
    Put(f, "ChannelString", c.acquired ? "0:3" : "0:1");
    Put(f, "Rate", 1000.0);
    Put(f, "NumSamples", int32_t{100});
    if (c.acquired) f.control().deliver([&] { host::Call(f.control().control(), "Acquire"); });
    Put(f, "IOFunction", int32_t{1});
    f.ui().perform([&] {
      f.window().generateWaveform({host::WaveSpec::Shape::Sine, 50, 1, 0}, 100);
    });
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    WaveformPlot& plot = f.window().plot();
    QCOMPARE(plot.data().traces.size(), size_t{1});
    const Trace& wave = plot.data().traces[0];
    QVERIFY2(wave.step() == 0.001 && wave.time(0) == 0, c.before);
    QCOMPARE(plot.viewEnd(), 0.099);
    // Peaks a period apart (a quarter and five quarters of 20 ms) read 50 Hz.
    plot.setCursor(0, 0.005);
    plot.setCursor(1, 0.025);
    QVERIFY2(plot.readout().contains("1/Δt=50 Hz") && plot.readout().contains("0: 1 V"),
             qPrintable(plot.readout()));
    QCOMPARE(f.window().grid().cell(1, 0), std::string("0.001"));
  }
}

// Each channel in its own lane, in the channel list's order, with its own volts scale:
// its colour lies in its lane and nowhere else, and fills the lane's height (fitted).
// At the height a 1024-pixel screen leaves the plot, 16 lanes each hold their name.
void PlotTest::lanesGiveEachChannelItsOwnScale() {
  WaveformPlot plot;
  plot.resize(1000, 420);
  plot.setData(SixteenChannels());
  plot.setLayout(WaveformPlot::Layout::Lanes);
  QVERIFY(plot.legend().isEmpty());  // the lanes name themselves
  QImage image(plot.size(), QImage::Format_RGB32);
  {
    QPainter p(&image);
    plot.render(p, plot.size());
  }
  SavePicture(plot, "plot-lanes");
  const double line = plot.fontMetrics().height();
  for (size_t i = 0; i < 16; ++i) {
    const QRectF lane = plot.laneRect(plot.size(), i);
    QVERIFY2(lane.height() >= 1.2 * line, qPrintable(QString::number(lane.height())));
    if (i > 0) QCOMPARE(lane.top(), plot.laneRect(plot.size(), i - 1).bottom());
    const QColor colour = plot.colourOf(std::to_string(i));
    int top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = int(lane.left()) + 1; x < int(lane.right()); ++x)
        if (image.pixelColor(x, y) == colour) top = std::min(top, y), bottom = std::max(bottom, y);
    QVERIFY2(top >= int(lane.top()) - 1 && bottom <= int(lane.bottom()) + 1,
             qPrintable(QString("lane %1: %2 to %3 outside %4 to %5")
                            .arg(i)
                            .arg(top)
                            .arg(bottom)
                            .arg(lane.top())
                            .arg(lane.bottom())));
    QVERIFY2(bottom - top >= 0.8 * lane.height(), qPrintable(QString("lane %1").arg(i)));
  }
  // Overlaid again: one area for all.
  plot.setLayout(WaveformPlot::Layout::Overlaid);
  QCOMPARE(plot.laneRect(plot.size(), 3), plot.laneRect(plot.size(), 0));
}

// The first sixteen colours differ from each other by a distance the eye sees at once.
void PlotTest::sixteenColoursAreDistinguishable() {
  WaveformPlot plot;
  plot.setData(SixteenChannels());
  for (int a = 0; a < 16; ++a) {
    for (int b = a + 1; b < 16; ++b) {
      const QColor x = plot.colourOf(std::to_string(a)), y = plot.colourOf(std::to_string(b));
      const double d = std::hypot(x.red() - y.red(), x.green() - y.green(), x.blue() - y.blue());
      QVERIFY2(d > 60, qPrintable(QString("%1 and %2: %3").arg(a).arg(b).arg(d)));
    }
  }
}

// Runs of channels 0 and 2, then 0 to 3 (scanned 0, 2, 1, 3, as the records keep their
// places): the legend follows the channel string, wraps
// into lines within the plot however many channels there are, and the plot lies below it.
void PlotTest::theLegendFitsAndFollowsTheChannelList() {
  WorkbenchFixture f;
  Put(f, "ActiveDevice", int32_t{1});
  Put(f, "IOType", int32_t{1});
  Put(f, "Rate", 1000.0);
  Put(f, "NumSamples", int32_t{20});
  for (const char* list : {"0,2", "0:3"}) {
    Put(f, "ChannelString", list);
    f.control().deliver([&] { host::Call(f.control().control(), "Acquire"); });
  }
  QVERIFY2(f.window().plot().legend() == (QStringList{"0", "1", "2", "3"}),
           qPrintable(f.window().plot().legend().join('|')));
  WaveformPlot plot;
  plot.resize(400, 300);
  for (const size_t count : {size_t{4}, size_t{16}, size_t{40}}) {
    PlotData data = SixteenChannels();
    while (data.traces.size() < count)
      data.traces.push_back({std::to_string(data.traces.size()), {}, std::vector<double>{0}});
    data.traces.resize(count);
    plot.setData(data);
    const QRectF legend = plot.legendRect(plot.size());
    QVERIFY(QRectF(QPointF(0, 0), plot.size()).contains(legend));
    QVERIFY(plot.laneRect(plot.size(), 0).top() >= legend.bottom());
    QCOMPARE(plot.legend().size(), qsizetype(count));
  }
  SavePicture(plot, "plot-legend-40");
}

// A double click fits the view and leaves both cursors where they were.
void PlotTest::aDoubleClickFitsWithoutMovingACursor() {
  WaveformPlot plot;
  plot.resize(600, 300);
  plot.show();
  plot.setData(SixteenChannels());
  plot.setCursor(0, 0.05);
  plot.setView(0.1, 0.2, -1, 1);
  QTest::mouseDClick(&plot, Qt::LeftButton, {}, QPoint(300, 200));
  QCOMPARE(plot.cursor(0), std::optional<double>(0.05));
  QCOMPARE(plot.viewStart(), 0.0);
  QTest::mouseClick(&plot, Qt::LeftButton, {}, QPoint(300, 200));
  QVERIFY(plot.cursor(0) != std::optional<double>(0.05));  // a single click still moves it
}

// The time column writes each row's time in full, whatever the step; each column's
// heading has its unit.
void PlotTest::gridTimesAndHeadings() {
  const struct {
    double deltaT;
    size_t channels, row;
    const char* time;
  } cases[] = {{8e-6, 2, 3, "0.000048"},
               {1e-5, 4, 1, "0.00004"},
               {0.001, 1, 7, "0.007"},
               {5e-8, 3, 1, "0.00000015"},
               {0.5, 1, 3, "1.5"}};
  for (const auto& c : cases) {
    ChannelTable grid;
    grid.show({Trace{"0", ScanTimes(0, c.channels, c.deltaT), std::vector<double>(10)}},
              Locale::C(), 12);
    QCOMPARE(grid.cell(int(c.row), 0), std::string(c.time));
    QCOMPARE(grid.heading(0), std::string("time (s)"));
    QCOMPARE(grid.heading(1), std::string("0 (V)"));
  }
}

}  // namespace kx::wb

namespace kx::wb {

// The README's picture: the workbench after an acquisition of 16 inputs of every kind of
// signal, in lanes.
void PlotTest::sixteenLanesArePictured() {
  const char* inputs = R"([
    {"channel": 0, "signal": "sine", "amplitude": 5, "frequency": 10},
    {"channel": 1, "signal": "square", "amplitude": 2, "frequency": 25},
    {"channel": 2, "signal": "triangle", "amplitude": 8, "frequency": 5},
    {"channel": 3, "signal": "noise", "amplitude": 0.5},
    {"channel": 4, "signal": "sine", "amplitude": 1, "frequency": 20, "phase": 90},
    {"channel": 5, "signal": "dc", "offset": -1.25},
    {"channel": 6, "signal": "square", "amplitude": 4, "offset": 1, "frequency": 8},
    {"channel": 7, "signal": "sine", "amplitude": 0.2, "frequency": 40},
    {"channel": 8, "signal": "triangle", "amplitude": 3, "frequency": 12},
    {"channel": 9, "signal": "noise", "amplitude": 2, "offset": 3},
    {"channel": 10, "signal": "sine", "amplitude": 9, "frequency": 3},
    {"channel": 11, "signal": "square", "amplitude": 0.5, "frequency": 50},
    {"channel": 12, "signal": "sine", "amplitude": 2.5, "offset": -5, "frequency": 15},
    {"channel": 13, "signal": "triangle", "amplitude": 1, "frequency": 30},
    {"channel": 14, "signal": "sine", "amplitude": 6, "frequency": 7, "phase": 45},
    {"channel": 15, "signal": "noise", "amplitude": 0.1, "offset": -2}])";
  WorkbenchFixture f("[]", inputs);
  Put(f, "ActiveDevice", int32_t{1});
  Put(f, "IOType", int32_t{1});
  Put(f, "ChannelString", "0:15");
  Put(f, "Rate", 16000.0);
  Put(f, "NumSamples", int32_t{500});
  f.control().deliver([&] { host::Call(f.control().control(), "Acquire"); });
  QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
  DocumentWindow& w = f.window();
  QCOMPARE(w.plot().data().traces.size(), size_t{16});
  w.lanesAction().trigger();
  QCOMPARE(w.plot().layout(), WaveformPlot::Layout::Lanes);
  w.resize(1100, 1000);
  w.plot().setCursor(0, 0.025);
  w.plot().setCursor(1, 0.125);
  QCoreApplication::processEvents();
  SavePicture(w, "workbench-lanes");  // the README's picture
  w.lanesAction().trigger();          // as the other tests expect it
}

}  // namespace kx::wb
