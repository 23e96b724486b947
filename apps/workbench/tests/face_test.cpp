#include "ui/face.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "automation/convert.h"
#include "board/status_codes.h"
#include "host/late_bound.h"
#include "workbench/data/waveform_plot.h"
#include "workbench/document/document_window.h"
#include "workbench/document/hosted_control.h"
#include "workbench/document/run_status.h"
#include "workbench/face/spin_arrows.h"
#include "workbench/face/twips.h"
#include "workbench/host/ui_services.h"
#include "workbench/host/workbench_site.h"
#include "workbench/tests/workbench_tests.h"

namespace kx::wb {

namespace {

struct Bench {
  explicit Bench(const char* faults = nullptr) : f(faults) {}
  WorkbenchFixture f;
  HostedControl& c = f.control();
  FormView& face = c.face();

  template <class W = QWidget>
  W* widget(const char* name) {
    auto* w = qobject_cast<W*>(face.widgetOf(name));
    if (!w) qFatal("no widget %s", name);
    return w;
  }
  tk::Element& element(const char* name) { return c.control().faceForm().get(name); }
  void put(const char* name, Variant v) {
    f.ui().deliver([&] { host::Put(c.control(), name, v); });
  }
  double number(const char* name) { return ToR8(host::Get(c.control(), name), Locale::C()); }
  void click(const char* name) {
    QWidget* w = widget(name);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
  }
  // A waveform acquisition of channels 0 and 1 on device 1.
  void waveform() {
    put("ActiveDevice", int32_t{1});
    put("ChannelString", "0:1");
    put("IOType", int32_t{1});
    put("Rate", 1000.0);
    put("NumSamples", int32_t{200});
    put("ShowErrors", int32_t{1});
  }
};

}  // namespace

// Every element's widget lies at its twip rectangle, 15 twips to the pixel at 96 dpi; a
// face that nothing has changed yet (a control no document restored) shows what the
// table shows, the workbench's restored control too where the restore changes nothing.
void FaceTest::layoutFollowsTheTwipTable() {
  Bench b;
  WorkbenchSite site(b.f.ui(), [](std::string_view) {});
  const std::shared_ptr<AnalogIO> created = AnalogIO::Create(site);
  FormView fresh(created->faceForm(), [](const std::function<void()>& input) { input(); });
  const double dpi = b.face.logicalDpi();
  for (const FaceLayoutRow& row : kFaceLayout) {
    QWidget* w = b.face.widgetOf(row.name);
    QVERIFY(w);
    QCOMPARE(w->geometry(), PixelRect(row.rect, dpi));
    QWidget* initial = fresh.widgetOf(row.name);
    QCOMPARE(initial->isVisibleTo(initial->parentWidget()), !row.hidden);
  }
  if (dpi == 96) QCOMPARE(b.face.widgetOf("Frame1")->geometry(), QRect(4, 4, 301, 261));
  const tk::Form& form = b.c.control().faceForm();
  QCOMPARE(b.face.size(),
           QSize(TwipsToPixels(form.width(), dpi), TwipsToPixels(form.height(), dpi)));
  // The Acquire button lies over Cancel, and the keyboard visits it first.
  QWidget* aqSend = b.face.widgetOf("cmdAqSend");
  QCOMPARE(b.face.childAt(aqSend->geometry().center()), aqSend);
  QCOMPARE(b.widget<QLabel>("lblStat")->font().bold(), true);
  QCOMPARE(b.widget<QLabel>("Label1")->font().pointSizeF(), 8.25);
  QVERIFY(b.widget<SpinArrows>("spnChan")->upArrow()->text().isEmpty());
}

void FaceTest::optionButtonsAndSpinButtons() {
  Bench b;
  b.put("ActiveDevice", int32_t{1});
  b.click("optOutput");
  QCOMPARE(b.number("IOFunction"), 1.0);
  QCOMPARE(b.widget<QPushButton>("cmdAqSend")->text(), QString("Send"));
  QVERIFY(b.widget<QRadioButton>("optOutput")->isChecked());
  QVERIFY(!b.widget<QRadioButton>("optInput")->isChecked());
  b.click("optInput");
  QCOMPARE(b.number("IOFunction"), 0.0);
  QCOMPARE(b.widget<QPushButton>("cmdAqSend")->text(), QString("Acquire"));
  // The waveform button shows the rate and sample boxes; the check box shows the trigger.
  b.click("optWaveform");
  QCOMPARE(b.number("IOType"), 1.0);
  QVERIFY(b.widget("txtRate")->isVisible());
  b.click("chkWaitForTrig");
  QCOMPARE(b.number("WaitForTrigger"), 1.0);
  QVERIFY(b.widget<QCheckBox>("chkWaitForTrig")->isChecked());
  QVERIFY(b.widget<QGroupBox>("frmTriggerParams")->isVisible());
  // The channel spin button's arrows step through the channels and show each one.
  b.put("ChannelString", "3:5");
  auto* spin = b.widget<SpinArrows>("spnChan");
  QTest::mouseClick(spin->upArrow(), Qt::LeftButton);
  QCOMPARE(b.element("spnChan").value(), 2);
  QCOMPARE(b.widget<QLineEdit>("txtChan")->text(), QString("4"));
  QTest::keyClick(spin, Qt::Key_Down);
  QCOMPARE(b.element("spnChan").value(), 1);
  QCOMPARE(b.widget<QLineEdit>("txtChan")->text(), QString("3"));
  // An arrow hands the focus to the acquire button, in the model and on the screen.
  QCOMPARE(b.c.control().faceForm().focused()->name(), std::string("cmdAqSend"));
  QVERIFY(b.widget("cmdAqSend")->hasFocus());
}

// A typed value is committed when the focus moves to another element, not before.
void FaceTest::textBoxesCommitOnFocusChange() {
  Bench b;
  b.waveform();
  auto* rate = b.widget<QLineEdit>("txtRate");
  b.click("txtRate");
  rate->selectAll();
  QTest::keyClicks(rate, "250");
  QCOMPARE(QString::fromStdString(b.element("txtRate").text()), QString("250"));
  QCOMPARE(b.number("Rate"), 1000.0);
  b.click("txtNumSamples");
  QCOMPARE(b.number("Rate"), 250.0);
  // A sample count that is no number stores 0 and leaves the box as typed.
  auto* samples = b.widget<QLineEdit>("txtNumSamples");
  samples->selectAll();
  QTest::keyClicks(samples, "abc");
  QTest::keyClick(samples, Qt::Key_Tab);
  // The tab key leaves the box for the next element in the tab order: Cancel, the last.
  QCOMPARE(QApplication::focusWidget(), b.widget("cmdCancel"));
  QCOMPARE(b.number("NumSamples"), 0.0);
  QCOMPARE(samples->text(), QString("abc"));
  // The voltage box stores on every change.
  b.put("IOType", int32_t{0});
  b.put("IOFunction", int32_t{1});
  auto* voltage = b.widget<QLineEdit>("txtVoltage");
  b.click("txtVoltage");
  voltage->selectAll();
  QTest::keyClicks(voltage, "1.5");
  const ObjectRef channel = host::ItemOf(*b.c.control().Channels(), int32_t{1});
  QCOMPARE(ToR8(host::Get(*channel, "Data"), Locale::C()), 1.5);
}

// The trigger never comes: Cancel, clicked while the acquisition waits, ends it.
void FaceTest::cancelDuringTriggerWait() {
  Bench b;
  b.waveform();
  b.put("WaitForTrigger", int32_t{1});
  b.put("TriggerType", int32_t{0});
  bool sawWait = false;
  QTimer::singleShot(100, [&] {
    sawWait = b.widget("cmdCancel")->isVisible() && !b.widget("Frame1")->isEnabled() &&
              b.face.childAt(b.widget("cmdCancel")->geometry().center()) == b.widget("cmdCancel");
    SavePicture(b.face, "face-trigger-wait");
    b.click("cmdCancel");
  });
  b.click("cmdAqSend");
  QVERIFY(sawWait);
  QCOMPARE(b.widget<QLabel>("lblStatus")->text(), QString("Data transfer aborted"));
  QVERIFY(b.widget("Frame1")->isEnabled());
  QCOMPARE(b.face.childAt(b.widget("cmdAqSend")->geometry().center()), b.widget("cmdAqSend"));
}

void FaceTest::acquireAndSendStatesArePictured() {
  Bench b;
  b.waveform();
  b.put("ChannelString", "0:3");
  // An analog trigger on the first channel: the sine crosses 1 V rising.
  b.put("WaitForTrigger", int32_t{1});
  b.put("TriggerType", int32_t{1});
  b.put("TriggerSource", int32_t{1});
  b.put("TriggerLevel", 1.0);
  b.click("cmdAqSend");
  QVERIFY2(b.f.messages.isEmpty(), qPrintable(b.f.messages.join('\n')));
  QCOMPARE(b.widget<QLabel>("lblStatus")->text(), QString("Data transfer sucessful"));
  SavePicture(b.face, "face-acquire");
  // The plot shows the four channels of the acquisition.
  QCOMPARE(b.f.window().plot().data().traces.size(), size_t{4});
  QCOMPARE(b.f.window().plot().data().traces[0].samples.size(), size_t{200});
  // The 8-bit trigger of a 12-bit board steps by 5/128 V: 1 V lies at 1.015625 V.
  QCOMPARE(b.f.window().plot().data().triggerLevel, std::optional<double>(1.015625));
  b.f.window().plot().resize(640, 300);
  b.f.window().plot().setCursor(0, 0.025);
  b.f.window().plot().setCursor(1, 0.125);
  QVERIFY(b.f.window().plot().readout().contains("1/Δt=10 Hz"));
  SavePicture(b.f.window().plot(), "plot");
  b.f.window().resize(1000, 900);
  b.f.window().plot().setCursor(0, 0.025);
  b.f.window().plot().setCursor(1, 0.125);
  SavePicture(b.f.window(), "workbench");
  b.click("optOutput");
  SavePicture(b.face, "face-send");
}

// The driver's error report opens a message box while ShowErrors is on, and only then.
void FaceTest::driverErrorsAreReported() {
  Bench b;
  b.put("ActiveDevice", int32_t{1});
  b.put("ChannelString", "0");
  b.put("ShowErrors", int32_t{1});
  b.click("cmdAqSend");
  QCOMPARE(b.f.messages.size(), 1);
  QVERIFY(b.f.messages[0].contains("AI_VRead") && b.f.messages[0].contains("-10999"));
  QVERIFY2(b.f.messages[0].contains(QString::fromStdString(board::StatusMessage(-10999))),
           qPrintable(b.f.messages[0]));
  b.click("chkShowErrors");
  QCOMPARE(b.number("ShowErrors"), 0.0);
  b.click("cmdAqSend");
  QCOMPARE(b.f.messages.size(), 1);
}

// A start that fails is reported by the engine for the start and again for the check:
// the user is told once. A run with a failed call is titled as failed, with the call,
// whatever ShowErrors holds.
void FaceTest::driverFaultsAreToldOnceAndMarkThePlot() {
  {
    Bench b(R"([{"operation": "DAQ_Start", "status": -10608}])");
    b.waveform();
    b.put("ChannelString", "0");
    b.click("cmdAqSend");
    QCOMPARE(b.f.messages.size(), 1);
    QVERIFY(b.f.messages[0].contains("DAQ_Start") && b.f.messages[0].contains("-10608"));
  }
  Bench b(R"([{"operation": "DAQ_VScale", "status": -10003}])");
  b.waveform();
  b.put("ChannelString", "0");
  b.click("cmdAqSend");
  QCOMPARE(b.f.messages.size(), 1);
  const PlotData& shown = b.f.window().plot().data();
  QVERIFY2(QString::fromStdString(shown.title).contains("FAILED") &&
               QString::fromStdString(shown.title).contains("DAQ_VScale failed with status -10003"),
           shown.title.c_str());
  // With the error box off the same fault is not told, and the run is still failed.
  b.put("ShowErrors", int32_t{0});
  b.click("cmdAqSend");
  QCOMPARE(b.f.messages.size(), 1);
  QVERIFY(QString::fromStdString(b.f.window().plot().data().title).contains("FAILED"));
}

// A long acquisition without a trigger wait: the status bar says how far it has come,
// and Esc stops it through the site's host-side stop.
void FaceTest::aLongRunShowsProgressAndStops() {
  Bench b;
  b.waveform();
  b.put("ChannelString", "0:3");
  b.put("NumSamples", int32_t{2500});
  DocumentWindow& w = b.f.window();
  QString shown, refused;
  bool stoppable = false, refusalFits = false;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (b.c.site().watched().progress().retrieved < 2000) return;
    poll.stop();
    stoppable = w.stopAction().isEnabled();
    shown = w.runStatus().text();
    // A second Acquire while the first runs is refused on the status line, which holds it.
    b.click("cmdAqSend");
    const QLabel* status = b.widget<QLabel>("lblStatus");
    refused = status->text();
    const QRect wrapped =
        QFontMetrics(status->font())
            .boundingRect(QRect(0, 0, status->width(), 10000), Qt::TextWordWrap, status->text());
    refusalFits = wrapped.height() <= status->height();
    SavePicture(w, "workbench-running");
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  QVERIFY(!w.stopAction().isEnabled());
  poll.start();
  b.click("cmdAqSend");
  QVERIFY(stoppable);
  QVERIFY(refused.startsWith("Error 32764"));
  QVERIFY(refusalFits);
  QVERIFY2(shown.startsWith("Acquiring 4 channels, ") && shown.endsWith(" of 10 000 samples"),
           qPrintable(shown));
  QCOMPARE(b.widget<QLabel>("lblStatus")->text(), QString("Data transfer aborted"));
  QVERIFY(b.c.site().watched().progress().retrieved < 10000);
  QVERIFY(!w.stopAction().isEnabled());
  QVERIFY(!w.runStatus().isVisible());
}

namespace {

// 16 channels of 100 000 samples, sines of 0.2 V apart by 0.6 V; with `spikes`, one
// sample of each channel 0.35 V above its line, in the gap below the next channel.
PlotData DenseTraces(bool spikes) {
  PlotData data;
  for (int c = 0; c < 16; ++c) {
    std::vector<double> samples(100000);
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = c * 0.6 + 0.2 * std::sin(i * 0.0005 * (c + 1));
    if (spikes) samples[31337 + c] = c * 0.6 + 0.35;
    data.traces.push_back({std::to_string(c), ScanTimes(0, 1, 1e-5), std::move(samples)});
  }
  data.triggerLevel = 3.0;
  return data;
}

// What the plot shows of the traces in a window of 1 s by -1 V to 10 V.
QImage DrawnInFixedView(WaveformPlot& plot, PlotData data) {
  plot.setData(std::move(data));
  plot.setView(0, 1, -1, 10);
  QImage image(plot.size(), QImage::Format_RGB32);
  QPainter p(&image);
  plot.render(p, plot.size());
  return image;
}

// The topmost row from `top` down in columns [left, right] that has `colour`, or the
// image's height.
int TopOf(const QImage& image, QColor colour, int left, int right, int top) {
  for (int y = top; y < image.height(); ++y)
    for (int x = left; x <= right; ++x)
      if (image.pixelColor(x, y) == colour) return y;
  return image.height();
}

}  // namespace

// 16 channels of 100 000 samples: each column's extremes drawn, the spike kept. The
// plot with the spikes differs from the plot without them only in the few columns of
// the spikes, and there each channel's colour reaches higher than its sine does.
void FaceTest::densePlotIsPictured() {
  WaveformPlot plot;
  plot.resize(800, 400);
  const QImage smooth = DrawnInFixedView(plot, DenseTraces(false));
  const QImage spiked = DrawnInFixedView(plot, DenseTraces(true));
  int left = spiked.width(), right = -1;
  for (int y = 0; y < spiked.height(); ++y)
    for (int x = 0; x < spiked.width(); ++x)
      if (spiked.pixel(x, y) != smooth.pixel(x, y))
        left = std::min(left, x), right = std::max(right, x);
  QVERIFY2(right >= 0, "the spikes are not drawn");
  QVERIFY2(right - left <= 3, qPrintable(QString("changed columns %1 to %2").arg(left).arg(right)));
  // Below the legend, whose entries are drawn in the traces' colours too.
  const int top = int(plot.laneRect(plot.size(), 0).top());
  for (const Trace& t : plot.data().traces) {
    const QColor colour = plot.colourOf(t.name);
    QVERIFY2(TopOf(spiked, colour, left, right, top) < TopOf(smooth, colour, left, right, top),
             t.name.c_str());
  }
  plot.setData(DenseTraces(true));
  SavePicture(plot, "plot-dense");
}

}  // namespace kx::wb
