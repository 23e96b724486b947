#include <QFile>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "automation/convert.h"
#include "host/late_bound.h"
#include "workbench/data/channel_table.h"
#include "workbench/data/waveform_plot.h"
#include "workbench/document/document_window.h"
#include "workbench/document/hosted_control.h"
#include "workbench/document/properties_dialog.h"
#include "workbench/face/form_view.h"
#include "workbench/host/ui_services.h"
#include "workbench/tests/workbench_tests.h"

namespace kx::wb {

namespace {

using Settings = std::vector<std::pair<const char*, Variant>>;

const Settings kWaveform = {{"ActiveDevice", int32_t{1}}, {"IOType", int32_t{1}},
                            {"ChannelString", "0:1"},     {"Rate", 1000.0},
                            {"NumSamples", int32_t{100}}, {"ShowErrors", int32_t{0}}};

void Apply(WorkbenchFixture& f, HostedControl& c, const Settings& settings) {
  for (const auto& [name, v] : settings) f.ui().deliver([&] { host::Put(c.control(), name, v); });
}

QString Title(WorkbenchFixture& f) {
  return QString::fromStdString(f.window().plot().data().title);
}

}  // namespace

// A run that is not good, whatever ShowErrors holds (here 0: no error box), is titled as
// failed in the plot and the status bar, with its reason; the grid marks its rows; and
// Export refuses it, writing nothing. A good run after it is good again.
void VerdictTest::aFailedRunIsShownAndNotExportedAsGood() {
  const struct {
    const char* faults;  // the board's
    const char* channels;
    const char* reason;  // in the title and the status bar
  } cases[] = {
      {R"([{"operation": "SCAN_Setup", "status": -10003}])", "0:1", "SCAN_Setup failed"},
      {R"([{"operation": "SCAN_Start", "status": -10608}])", "0:1", "SCAN_Start failed"},
      {R"([{"operation": "DAQ_Start", "status": -10608}])", "0", "DAQ_Start failed"},
      {R"([{"operation": "DAQ_Check", "status": -10845, "after": 1}])", "0:1", "DAQ_Check failed"},
      {R"([{"operation": "SCAN_Demux", "status": -10003}])", "0:1", "SCAN_Demux failed"},
      {R"([{"operation": "DAQ_VScale", "status": -10003}])", "0:1", "DAQ_VScale failed"},
  };
  for (const auto& c : cases) {
    WorkbenchFixture f(c.faults);
    HostedControl& control = f.control();
    Apply(f, control, kWaveform);
    Apply(f, control, {{"ChannelString", c.channels}});
    control.deliver([&] { host::Call(control.control(), "Acquire"); });
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    QVERIFY2(Title(f).contains("FAILED") && Title(f).contains(c.reason),
             qPrintable(QString(c.reason) + ": " + Title(f)));
    const QString status = f.window().statusBar()->currentMessage();
    QVERIFY2(status.contains("the run failed") && status.contains(c.reason), qPrintable(status));
    const ChannelTable& grid = f.window().grid();
    QVERIFY2(!grid.failed().empty(), c.reason);
    if (grid.rowCount() > 0) {
      QVERIFY(grid.data(grid.index(0, 1), Qt::BackgroundRole).isValid());
      QVERIFY(grid.headerData(0, Qt::Vertical, Qt::DisplayRole).toString().contains("✗"));
    }
    if (&c == &cases[std::size(cases) - 1]) {
      f.window().dataTabs().setCurrentIndex(1);
      SavePicture(f.window(), "workbench-failed-grid");
      f.window().dataTabs().setCurrentIndex(0);
      SavePicture(f.window(), "workbench-failed");
    }
    f.ui().perform([&] { f.window().exportData(f.path("run.csv")); });
    QCOMPARE(f.messages.size(), 1);
    QVERIFY2(f.messages[0].contains("Error 5") && f.messages[0].contains(c.reason),
             qPrintable(f.messages[0]));
    QVERIFY(!QFile::exists(f.path("run.csv")));
  }
  WorkbenchFixture f("[]");
  Apply(f, f.control(), kWaveform);
  f.control().deliver([&] { host::Call(f.control().control(), "Acquire"); });
  QVERIFY2(!Title(f).contains("FAILED"), qPrintable(Title(f)));
  QVERIFY(f.window().grid().failed().empty());
  f.ui().perform([&] { f.window().exportData(f.path("run.csv")); });
  QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// A single-point read that fails, with the error box off: titled as failed, not exported.
void VerdictTest::aFailedSinglePointIsFailedToo() {
  WorkbenchFixture f;  // single-point reads fail
  HostedControl& c = f.control();
  Apply(f, c, {{"ActiveDevice", int32_t{1}}, {"ChannelString", "0"}, {"ShowErrors", int32_t{0}}});
  c.deliver([&] { host::Call(c.control(), "Acquire"); });
  QVERIFY(f.messages.isEmpty());
  QVERIFY2(Title(f).contains("FAILED") && Title(f).contains("AI_VRead"), qPrintable(Title(f)));
}

// Stop (or Esc) during a run: the status bar says the run was stopped, and the plot and
// the grid say they show the previous run, which is still there; nothing is exported.
void VerdictTest::aStoppedRunSaysSoAndKeepsThePreviousRun() {
  WorkbenchFixture f("[]");
  HostedControl& c = f.control();
  Apply(f, c, kWaveform);
  c.deliver([&] { host::Call(c.control(), "Acquire"); });
  const size_t rows = size_t(f.window().grid().rowCount());
  QVERIFY(rows == 100);
  Apply(f, c, {{"NumSamples", int32_t{100'000}}});
  bool cleared = false;
  QTimer::singleShot(50, [&] {
    // While the run goes, the views hold none of the last run's data.
    cleared = f.window().grid().rowCount() == 0 && f.window().plot().data().traces.empty();
    QTest::keyClick(&f.window(), Qt::Key_Escape);
    f.window().stop();
  });
  c.deliver([&] { host::Call(c.control(), "Acquire"); });
  QVERIFY(cleared);
  const QString status = f.window().statusBar()->currentMessage();
  QVERIFY2(status.contains("stopped by the host") && status.contains("previous run"),
           qPrintable(status));
  QVERIFY2(Title(f).contains("stopped") && Title(f).contains("previous run"), qPrintable(Title(f)));
  QCOMPARE(size_t(f.window().grid().rowCount()), rows);
  f.ui().perform([&] { f.window().exportData(f.path("run.csv")); });
  QCOMPARE(f.messages.size(), 1);
  QVERIFY2(f.messages[0].contains("stopped"), qPrintable(f.messages[0]));
  QVERIFY(!QFile::exists(f.path("run.csv")));
}

// File > New, and the first start, give a control restored as a new document: device 1,
// a rate and a sample count; the error box's check shows what ShowErrors holds.
void VerdictTest::aNewDocumentIsRestored() {
  WorkbenchFixture f;
  for (int round = 0; round < 2; ++round) {
    if (round == 1) f.ui().perform([&] { f.window().newDocument(); });
    AnalogIO& control = f.control().control();
    const Locale& l = Locale::C();
    QCOMPARE(ToI4(host::Get(control, "ActiveDevice"), l), 1);
    QVERIFY(ToR8(host::Get(control, "Rate"), l) > 0);
    QVERIFY(ToI4(host::Get(control, "NumSamples"), l) > 0);
    QCOMPARE(int32_t(control.faceForm().get("chkShowErrors").value()),
             ToI4(host::Get(control, "ShowErrors"), l));
    QVERIFY(!f.window().modified());
  }
}

// A value the control does not take as typed (a rate of 0, a device that is not there)
// is shown as refused on its page, with what the control holds; an accepted one is not.
void VerdictTest::aRefusedSettingIsShownOnItsPage() {
  WorkbenchFixture f;
  HostedControl& c = f.control();
  PropertiesDialog dialog({c.controlRef()}, c.site().locale(), f.ui(), &f.window());
  dialog.show();
  const struct {
    const char* box;
    const char* typed;
    bool refused;
  } cases[] = {{"txtRate", "0", true},
               {"txtActiveDevice", "3", true},
               {"txtRate", "500", false},
               {"txtNumSamples", "abc", true},
               {"txtNumSamples", "250", false}};
  for (const auto& e : cases) {
    auto* box = qobject_cast<QLineEdit*>(dialog.page(0).widgetOf(e.box));
    QVERIFY(box);
    box->selectAll();
    QTest::keyClicks(box, e.typed);
    QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
    QVERIFY2(dialog.refused(e.box) == e.refused, e.typed);
    QVERIFY2(box->toolTip().contains("refused") == e.refused, qPrintable(box->toolTip()));
  }
  SavePicture(dialog, "properties-refused");
}

// An analog trigger on the first channel at 9 V, beyond the 12-bit board's 5 V: the
// status bar says so as the run starts, and with its outcome.
void VerdictTest::anUnreachableTriggerIsToldAsTheRunStarts() {
  WorkbenchFixture f("[]");
  HostedControl& c = f.control();
  Apply(f, c, kWaveform);
  Apply(f, c,
        {{"WaitForTrigger", int32_t{1}},
         {"TriggerType", int32_t{1}},
         {"TriggerSource", int32_t{1}},
         {"TriggerLevel", 9.0}});
  c.deliver([&] { host::Call(c.control(), "Acquire"); });
  const QString told = f.window().statusBar()->currentMessage();
  QVERIFY2(told.startsWith("AnalogIO1: Data transfer sucessful - ") && told.contains("9"),
           qPrintable(told));
  Apply(f, c, {{"TriggerLevel", 1.0}});
  c.deliver([&] { host::Call(c.control(), "Acquire"); });
  QCOMPARE(f.window().statusBar()->currentMessage(), QString("AnalogIO1: Data transfer sucessful"));
}

// Two controls on one board, the second's start failing: each control's verdict is its
// own, so the first's good run stays good and exports, and the second's is refused.
void VerdictTest::twoControlsOnOneBoardAreJudgedApart() {
  WorkbenchFixture f(R"([{"operation": "SCAN_Start", "status": -10608, "after": 1}])");
  HostedControl& first = f.control();
  Apply(f, first, kWaveform);
  f.ui().perform([&] { f.window().addControl(); });
  HostedControl& second = *f.window().current();
  Apply(f, second, kWaveform);
  first.deliver([&] { host::Call(first.control(), "Acquire"); });
  second.deliver([&] { host::Call(second.control(), "Acquire"); });
  QVERIFY(first.verdict() && first.verdict()->good());
  QVERIFY(second.verdict() && !second.verdict()->good());
  QVERIFY2(Title(f).startsWith("AnalogIO2: Acquire FAILED"), qPrintable(Title(f)));
  f.ui().perform([&] { f.window().exportData(f.path("second.csv")); });
  QCOMPARE(f.messages.size(), 1);
  f.window().select(&first);
  QVERIFY2(Title(f) == "AnalogIO1: Acquire, 2 channels", qPrintable(Title(f)));
  QVERIFY(f.window().grid().failed().empty());
  f.ui().perform([&] { f.window().exportData(f.path("first.csv")); });
  QCOMPARE(f.messages.size(), 1);
  QVERIFY(QFile::exists(f.path("first.csv")) && !QFile::exists(f.path("second.csv")));
}

}  // namespace kx::wb
