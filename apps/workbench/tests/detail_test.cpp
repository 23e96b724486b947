#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "automation/convert.h"
#include "host/late_bound.h"
#include "workbench/data/channel_table.h"
#include "workbench/data/grid_view.h"
#include "workbench/data/waveform_plot.h"
#include "workbench/document/document_window.h"
#include "workbench/document/generator_dialog.h"
#include "workbench/document/hosted_control.h"
#include "workbench/document/properties_dialog.h"
#include "workbench/document/recent_files.h"
#include "workbench/document/run_status.h"
#include "workbench/face/form_view.h"
#include "workbench/face/spin_arrows.h"
#include "workbench/host/ui_services.h"
#include "workbench/tests/workbench_tests.h"

namespace kx::wb {

namespace {

void Put(WorkbenchFixture& f, HostedControl& c, const char* name, Variant v) {
  f.ui().deliver([&] { host::Put(c.control(), name, v); });
}

// A waveform acquisition of `channels` (ShowErrors off, no trigger).
void Acquisition(WorkbenchFixture& f, HostedControl& c, const char* channels, int32_t samples) {
  for (auto [name, v] : {std::pair<const char*, Variant>{"ActiveDevice", int32_t{1}},
                         {"IOType", int32_t{1}},
                         {"ChannelString", channels},
                         {"Rate", 1000.0},
                         {"NumSamples", samples}})
    f.ui().deliver([&] { host::Put(c.control(), name, v); });
}

QString Status(HostedControl& c) {
  return QString::fromStdString(c.control().faceForm().get("lblStatus").caption());
}

QAction* ActionNamed(QWidget& window, const QString& text) {
  for (QAction* a : window.findChildren<QAction*>())
    if (a->text() == text) return a;
  return nullptr;
}

}  // namespace

// Ctrl+A then Ctrl+C copies the whole grid as tab-separated text under its headings; a
// part of it copies that part; a selection too large for a clipboard is refused.
void DetailTest::gridCopiesItsSelectionWithHeadings() {
  WorkbenchFixture f;
  HostedControl& c = f.control();
  Acquisition(f, c, "0:1", 5);
  c.deliver([&] { host::Call(c.control(), "Acquire"); });
  GridView& view = f.window().gridView();
  f.window().dataTabs().setCurrentIndex(1);
  QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
  const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
  QCOMPARE(lines.size(), 6);
  QCOMPARE(lines[0], QString("time (s)\t0 (V)\t1 (V)"));
  QCOMPARE(lines[2].split('\t').size(), 3);
  QCOMPARE(lines[2].split('\t')[0], QString("0.002"));
  QCOMPARE(lines[2].split('\t')[2], QString::fromStdString(f.window().grid().cell(1, 2)));
  const ChannelTable& grid = f.window().grid();
  const QItemSelection part(grid.index(1, 1), grid.index(2, 1));
  QCOMPARE(*SelectionText(grid, part, 100), QString("0 (V)\n%1\n%2\n")
                                                .arg(QString::fromStdString(grid.cell(1, 1)),
                                                     QString::fromStdString(grid.cell(2, 1))));
  QVERIFY(!SelectionText(grid, QItemSelection(grid.index(0, 0), grid.index(4, 2)), 14));
  f.window().dataTabs().setCurrentIndex(0);
}

// OK on the pages writes every value back as it was: the document stays unchanged. A
// value typed there changes it.
void DetailTest::propertiesOkWithoutChangesKeepsTheDocument() {
  WorkbenchFixture f;
  HostedControl& c = f.control();
  f.ui().perform([&] { f.window().saveDocument(f.path("doc.json")); });
  QVERIFY(!f.window().modified());
  {
    PropertiesDialog dialog({c.controlRef()}, c.site().locale(), f.ui(), &f.window());
    dialog.show();
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
  }
  QVERIFY(!f.window().modified());
  Put(f, c, "Rate", 250.0);
  QVERIFY(f.window().modified());
}

// A run of one control stops from the tool bar while another control is selected: a
// waveform send on the first, whatever the second is doing.
void DetailTest::stopReachesARunOnAnyControl() {
  WorkbenchFixture f;
  HostedControl& sending = f.control();
  for (auto [name, v] : {std::pair<const char*, Variant>{"ActiveDevice", int32_t{1}},
                         {"IOFunction", int32_t{1}},
                         {"IOType", int32_t{1}},
                         {"ChannelString", "0"},
                         {"Rate", 1000.0},
                         {"NumIterations", int32_t{100000}}})
    f.ui().deliver([&] { host::Put(sending.control(), name, v); });
  f.ui().perform([&] {
    f.window().generateWaveform({host::WaveSpec::Shape::Sine, 10, 1, 0}, 100);
  });
  f.ui().perform([&] { f.window().addControl(); });
  HostedControl* other = f.window().current();
  QVERIFY(other != &sending);
  bool stoppable = false;
  QTimer::singleShot(50, [&] {
    f.window().select(other);  // the user turns to the other control while the send plays
    f.ui().refreshAll();
    stoppable = f.window().stopAction().isEnabled() && f.window().current() == other;
    f.window().stopAction().trigger();
  });
  sending.deliver([&] { host::Call(sending.control(), "Send"); });
  QVERIFY(stoppable);
  QCOMPARE(Status(sending), QString("Data transfer aborted"));
}

// Ctrl+Q during a run stops it, and the window closes once it has ended, without a second
// Ctrl+Q.
void DetailTest::quittingDuringARunClosesOnceItEnds() {
  WorkbenchFixture f;
  HostedControl& c = f.control();
  Acquisition(f, c, "0:3", 100'000);
  f.ui().setQuestion([](const QString&, const QString&) { return UiServices::Answer::Discard; });
  bool refusedWhileRunning = false;
  QTimer::singleShot(50, [&] {
    QCOMPARE(f.window().exitAction().shortcut(), QKeySequence(QKeySequence::Quit));
    f.window().exitAction().trigger();
    refusedWhileRunning = f.window().isVisible();
  });
  c.deliver([&] { host::Call(c.control(), "Acquire"); });
  QVERIFY(refusedWhileRunning);
  QCOMPARE(Status(c), QString("Data transfer aborted"));
  QTRY_VERIFY(!f.window().isVisible());
  QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// While an acquisition waits for a trigger the status bar has a bar that moves without
// end, and says what the acquisition waits for.
void DetailTest::aTriggerWaitShowsABusyBar() {
  WorkbenchFixture f;
  HostedControl& c = f.control();
  Acquisition(f, c, "0:1", 200);
  Put(f, c, "WaitForTrigger", int32_t{1});
  bool busy = false;
  QString said;
  QTimer::singleShot(50, [&] {
    busy = f.window().runStatus().busy();
    said = f.window().runStatus().text();
    f.window().stop();
  });
  c.deliver([&] { host::Call(c.control(), "Acquire"); });
  QVERIFY(busy);
  QVERIFY2(said.startsWith("Waiting for"), qPrintable(said));
  QVERIFY(!f.window().runStatus().busy());
}

// Save As has its key; Generate's dialog fits its title and opens with the values it was
// given last.
void DetailTest::menusHaveTheirShortcutsAndRememberTheWave() {
  WorkbenchFixture f;
  QCOMPARE(ActionNamed(f.window(), "Save &As...")->shortcut(),
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  QAction* generate = ActionNamed(f.window(), "&Generate...");
  QVERIFY(generate);
  double shownFrequency = 0;
  for (int round = 0; round < 2; ++round) {
    QTimer::singleShot(50, [&] {
      auto* dialog = qobject_cast<GeneratorDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      const int title = dialog->fontMetrics().horizontalAdvance(dialog->windowTitle());
      QVERIFY(dialog->width() > title + 96);
      auto* frequency = dialog->findChildren<QDoubleSpinBox*>().front();
      shownFrequency = frequency->value();
      if (round == 0) {
        dialog->setWave({host::WaveSpec::Shape::Square, 50, 2, 0.5}, 400);
        dialog->accept();
      } else {
        dialog->reject();
      }
    });
    generate->trigger();
  }
  QCOMPARE(shownFrequency, 50.0);
}

// A recent document deleted since is gone from the list and the menu.
void DetailTest::aDeletedDocumentLeavesRecentFiles() {
  WorkbenchFixture f;
  for (const char* name : {"a.json", "b.json"})
    f.ui().perform([&] { f.window().saveDocument(f.path(name)); });
  QVERIFY(QFile::remove(f.path("a.json")));
  RecentFiles recent(f.path("recent").toStdString());
  QCOMPARE(recent.files().size(), 2);
  QVERIFY(recent.prune());
  QCOMPARE(recent.files(), QStringList{QFileInfo(f.path("b.json")).absoluteFilePath()});
  QCOMPARE(RecentFiles(f.path("recent").toStdString()).files().size(), 1);
}

// A single point has no waveform: its title says what it was and where its values are.
void DetailTest::aSinglePointRunIsTitledAsOne() {
  WorkbenchFixture f("[]");
  HostedControl& c = f.control();
  Put(f, c, "ActiveDevice", int32_t{1});
  Put(f, c, "ChannelString", "0:1");
  c.deliver([&] { host::Call(c.control(), "Acquire"); });
  QVERIFY2(f.window().plot().data().title ==
               "AnalogIO1: Acquire, single point of 2 channels (in the grid)",
           f.window().plot().data().title.c_str());
}

// A spin button with the focus draws its arrows in from the edge, and the focus mark round
// them.
void DetailTest::spinButtonsShowTheFocus() {
  WorkbenchFixture f;
  auto* spin = qobject_cast<SpinArrows*>(f.control().face().widgetOf("spnChan"));
  QVERIFY(spin);
  QCOMPARE(spin->upArrow()->geometry().topLeft(), QPoint(0, 0));
  spin->setFocus();
  QVERIFY(spin->hasFocus());
  QCOMPARE(spin->upArrow()->geometry().topLeft(),
           QPoint(SpinArrows::kFocusInset, SpinArrows::kFocusInset));
  SavePicture(*f.control().face().widgetOf("Frame1"), "face-spin-focus");
}

}  // namespace kx::wb
