#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>

#include "automation/convert.h"
#include "automation/dispatch.h"
#include "automation/property_bag.h"
#include "host/late_bound.h"
#include "sim/config_file.h"
#include "workbench/board/board_setup_dialog.h"
#include "workbench/board/config_text.h"
#include "workbench/data/channel_table.h"
#include "workbench/data/waveform_plot.h"
#include "workbench/document/document_window.h"
#include "workbench/document/generator_dialog.h"
#include "workbench/document/hosted_control.h"
#include "workbench/document/properties_dialog.h"
#include "workbench/document/save_name.h"
#include "workbench/face/form_view.h"
#include "workbench/host/ui_services.h"
#include "workbench/host/user_file.h"
#include "workbench/host/workbench_site.h"
#include "workbench/tests/workbench_tests.h"
#include "workbench/workbench_driver.h"

namespace kx::wb {

namespace {

void Put(WorkbenchFixture& f, HostedControl& c, const char* name, Variant v) {
  f.ui().deliver([&] { host::Put(c.control(), name, v); });
}

// What a control saves, by entry name.
std::map<std::string, Variant> Saved(HostedControl& c) {
  MemoryPropertyBag bag;
  c.control().WriteProperties(bag);
  return {bag.entries().begin(), bag.entries().end()};
}

}  // namespace

void HostTest::propertiesDialogApplies() {
  WorkbenchFixture f;
  HostedControl& c = f.control();
  Put(f, c, "Rate", 500.0);
  PropertiesDialog dialog({c.controlRef()}, c.site().locale(), f.ui(), &f.window());
  dialog.show();
  auto* rate = qobject_cast<QLineEdit*>(dialog.page(0).widgetOf("txtRate"));
  QCOMPARE(rate->text(), QString("500"));
  QVERIFY(dialog.applyButton()->isEnabled());  // showing the values marks the page changed
  QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
  QVERIFY(!dialog.applyButton()->isEnabled());
  rate->selectAll();
  QTest::keyClicks(rate, "2000");
  QVERIFY(dialog.applyButton()->isEnabled());
  QCOMPARE(ToR8(host::Get(c.control(), "Rate"), Locale::C()), 500.0);
  SavePicture(dialog, "properties-general");
  QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
  QCOMPARE(ToR8(host::Get(c.control(), "Rate"), Locale::C()), 2000.0);
  QCOMPARE(QString::fromStdString(c.control().faceForm().get("txtRate").text()), QString("2000"));
  QVERIFY(f.window().modified());
  // OK applies the Triggers page too.
  auto* level = qobject_cast<QLineEdit*>(dialog.page(1).widgetOf("txtTriggerLevel"));
  level->selectAll();
  QTest::keyClicks(level, "1.25");
  QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
  QCOMPARE(ToR8(host::Get(c.control(), "TriggerLevel"), Locale::C()), 1.25);
  QVERIFY(!dialog.isVisible());
}

// The about box is the model's dialog in a modal window; its OK button closes it, from
// the keyboard with Space or Enter.
void HostTest::aboutBoxOpensAndCloses() {
  WorkbenchFixture f;
  for (int round = 0; round < 2; ++round) {
    QString copyright;
    QTimer::singleShot(100, [&] {
      QWidget* box = QApplication::activeModalWidget();
      QVERIFY(box);
      QCOMPARE(box->windowTitle(), QString("Kestrix Data Acquisition Control"));
      copyright = box->findChild<QWidget*>("lblCopyright")->property("text").toString();
      auto* ok = box->findChild<QPushButton*>("Command1");
      QVERIFY(ok && ok->hasFocus());
      if (round == 0) SavePicture(*box, "about-box");
      // Space the first time, Enter the second: either presses the focused button.
      QTest::keyClick(ok, round == 0 ? Qt::Key_Space : Qt::Key_Return);
    });
    f.window().showAbout();
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(copyright.contains("2026"));
  }
}

void HostTest::documentSavesAndReopens() {
  WorkbenchFixture f;
  HostedControl& first = f.control();
  Put(f, first, "ActiveDevice", int32_t{1});
  Put(f, first, "IOType", int32_t{1});
  Put(f, first, "ChannelString", "0:1");
  Put(f, first, "Rate", 2500.5);
  Put(f, first, "NumSamples", int32_t{100});
  Put(f, first, "NumIterations", int32_t{2});
  Put(f, first, "TriggerLevel", -0.75);
  f.ui().perform([&] { f.window().addControl(); });
  HostedControl& second = f.control();
  Put(f, second, "ActiveDevice", int32_t{1});
  Put(f, second, "IOFunction", int32_t{1});
  Put(f, second, "NumIterations", int32_t{7});
  Put(f, second, "NumSamples", int32_t{50});
  Put(f, second, "Rate", 100.0);
  Put(f, second, "ChannelString", "1");
  const auto firstSaved = Saved(first);
  const auto secondSaved = Saved(second);
  QVERIFY(f.window().modified());
  f.ui().perform([&] { f.window().saveDocument(f.path("doc.json")); });
  QVERIFY(!f.window().modified());
  QVERIFY(f.messages.isEmpty());

  f.ui().perform([&] { f.window().newDocument(); });
  QCOMPARE(f.window().controls().size(), size_t{1});
  f.ui().perform([&] { f.window().openDocument(f.path("doc.json")); });
  QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
  const auto& controls = f.window().controls();
  QCOMPARE(controls.size(), size_t{2});
  QCOMPARE(controls[0]->name(), std::string("AnalogIO1"));
  QCOMPARE(controls[1]->name(), std::string("AnalogIO2"));
  for (const auto& [name, value] : firstSaved) {
    QVERIFY2(Saved(*controls[0])[name] == value,
             (name + ": " + TryText(value, Locale::C()).value_or("?") + " then " +
              TryText(Saved(*controls[0])[name], Locale::C()).value_or("?"))
                 .c_str());
  }
  QVERIFY(Saved(*controls[0]) == firstSaved);
  QVERIFY(Saved(*controls[1]) == secondSaved);
  QCOMPARE(QString::fromStdString(controls[0]->control().faceForm().get("txtRate").text()),
           QString("2500.5"));
  QVERIFY(!f.window().modified());
  // A change notification marks the document changed again.
  Put(f, *controls[1], "NumIterations", int32_t{3});
  QVERIFY(f.window().modified());
}

// The grid and the CSV: a row per scan, the time of its first conversion first, then a
// column per channel; the grid shows the converter's resolution in the user's locale.
void HostTest::gridExportsToCsv() {
  WorkbenchFixture f;
  HostedControl& c = f.control();
  Put(f, c, "ActiveDevice", int32_t{1});
  Put(f, c, "IOType", int32_t{1});
  Put(f, c, "ChannelString", "0, 1");
  Put(f, c, "Rate", 1000.0);
  Put(f, c, "NumSamples", int32_t{5});
  c.deliver([&] { host::Call(c.control(), "Acquire"); });
  const ChannelTable& grid = f.window().grid();
  QCOMPARE(grid.rowCount(), 5);
  QCOMPARE(grid.columnCount(), 3);
  QCOMPARE(grid.heading(0), std::string("time (s)"));
  QCOMPARE(grid.heading(1), std::string("0 (V)"));
  QCOMPARE(grid.cell(1, 0), std::string("0.002"));  // two conversions a scan
  // A 12-bit converter over 20 V steps by 4.9 mV: three decimals.
  const std::string value = grid.cell(2, 1);
  QCOMPARE(value.size() - value.find('.'), size_t{4});
  f.ui().perform([&] { f.window().exportData(f.path("channels.csv")); });
  QVERIFY(f.messages.isEmpty());
  QFile csv(f.path("channels.csv"));
  QVERIFY(csv.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
  QCOMPARE(lines.size(), 6);
  QVERIFY2(lines[0] == "time,ch0,ch1", qPrintable(lines[0]));
  QVERIFY(lines[2].startsWith("0.002,"));
  QCOMPARE(lines[5].split(',').size(), 3);
  QCOMPARE(lines[5].split(',')[1].toDouble(), grid.channels()[0].samples[4]);
  // The other formats by their suffix, each beginning as its readers expect.
  const struct {
    const char* name;
    QByteArray magic;
  } formats[] = {{"channels.sr", "PK\x03\x04"}, {"channels.h5", "\x89HDF\r\n\x1a\n"}};
  for (const auto& format : formats) {
    f.ui().perform([&] { f.window().exportData(f.path(format.name)); });
    QFile file(f.path(format.name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(file.read(format.magic.size()) == format.magic, format.name);
  }
  QVERIFY(f.messages.isEmpty());
}

// A name typed without a suffix gets the document's or the export's.
void HostTest::savedNamesGetTheirSuffix() {
  const struct {
    const char* typed;
    const char* suffix;
    const char* saved;
  } cases[] = {{"/tmp/run", "json", "/tmp/run.json"},
               {"/tmp/run.csv", "csv", "/tmp/run.csv"},
               {"/tmp/v1.2/run", "csv", "/tmp/v1.2/run.csv"},
               {"/tmp/run.txt", "csv", "/tmp/run.txt"}};
  for (const auto& c : cases) QCOMPARE(WithSuffix(c.typed, c.suffix), QString(c.saved));
  QCOMPARE(FilterSuffix("HDF5 files (*.h5)", "csv"), QString("h5"));
  QCOMPARE(FilterSuffix("sigrok sessions (*.sr)", "csv"), QString("sr"));
  QCOMPARE(FilterSuffix("All files (*)", "csv"), QString("csv"));
}

// A value the board refuses is named and the file kept; a good one is written whole.
void HostTest::boardSetupChecksAndWrites() {
  WorkbenchFixture f;
  const std::filesystem::path file = f.path("boards.json").toStdString();
  BoardSetupDialog dialog(file, f.ui());
  dialog.show();
  QCOMPARE(dialog.clock()->currentIndex(), 1);  // virtual time, as the file says
  QCOMPARE(dialog.inputs()->rowCount(), 2);
  QCOMPARE(dialog.inputs()->item(0, 2)->text(), QString("5"));
  dialog.inputs()->item(0, 2)->setText("250");  // beyond what an input takes
  QVERIFY(!dialog.save());
  QVERIFY(f.messages.last().contains("boards[0].inputs[0].amplitude"));
  QCOMPARE(sim::ReadConfigFile(file.string()).boards[0].inputs[0].signal.amplitude, 5.0);
  dialog.inputs()->item(0, 2)->setText("abc");
  QVERIFY(!dialog.save());
  QVERIFY(f.messages.last().contains("\"abc\" is no number"));
  dialog.inputs()->item(0, 2)->setText("3.5");
  dialog.pfi0()->setCurrentIndex(1);
  dialog.pfi0Frequency()->setText("20");
  dialog.clock()->setCurrentIndex(0);
  QVERIFY2(dialog.save(), qPrintable(f.messages.join('\n')));
  SavePicture(dialog, "board-setup");
  const sim::SimConfig saved = sim::ReadConfigFile(file.string());
  QCOMPARE(saved.boards[0].inputs[0].signal.amplitude, 3.5);
  QCOMPARE(saved.boards[0].inputs[1].signal.kind, sim::SignalKind::Triangle);
  QCOMPARE(saved.boards[0].pfi0.frequency, 20.0);
  QVERIFY(saved.clock == sim::ClockMode::RealTime);
}

// Typing on the face, then quitting: the edit is committed and the close is asked about.
// A setting changed by the pages or the host marks the document changed as well.
void HostTest::faceEditsAreAskedAboutOnClose() {
  WorkbenchFixture f;
  HostedControl& c = f.control();
  QStringList asked;
  UiServices::Answer answer = UiServices::Answer::Cancel;
  f.ui().setQuestion([&](const QString&, const QString& text) {
    asked << text;
    return answer;
  });
  QVERIFY(!f.window().modified());
  Put(f, c, "IOType", int32_t{1});
  f.ui().perform([&] { f.window().saveDocument(f.path("doc.json")); });
  struct Case {
    const char* box;
    const char* typed;
    const char* property;
  };
  for (const Case& e :
       {Case{"txtChanStr", "0:3", "ChannelString"}, Case{"txtNumSamples", "500", "NumSamples"}}) {
    auto* box = qobject_cast<QLineEdit*>(c.face().widgetOf(e.box));
    QVERIFY(box);
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClicks(box, e.typed);
    QVERIFY(!f.window().modified());  // typed, not yet committed
    asked.clear();
    answer = UiServices::Answer::Cancel;
    QVERIFY(!f.window().close());
    QCOMPARE(asked.size(), 1);
    QCOMPARE(QString::fromStdString(
                 TryText(host::Get(c.control(), e.property), Locale::C()).value_or("")),
             QString(e.typed));
    QVERIFY(f.window().modified());
    f.ui().perform([&] { f.window().saveDocument(f.path("doc.json")); });
  }
  // The host's own change, then an answer of Discard: the window closes.
  Put(f, c, "Rate", 250.0);
  QVERIFY(f.window().modified());
  answer = UiServices::Answer::Discard;
  asked.clear();
  QVERIFY(f.window().close());
  QCOMPARE(asked.size(), 1);
}

// No configuration folder yet: board setup makes it (the user's alone) and writes its
// file; a recent-files list that cannot be written is told once, in the status bar.
void HostTest::aNewAccountKeepsSetupAndRecentFiles() {
  WorkbenchFixture f;
  const std::filesystem::path file = f.path("fresh/kestrix/sim.json").toStdString();
  BoardSetupDialog dialog(file, f.ui());
  QVERIFY2(dialog.save(), qPrintable(f.messages.join('\n')));
  QVERIFY(std::filesystem::exists(file));
  f.messages.clear();
  struct stat folder {};
  QCOMPARE(::stat(file.parent_path().c_str(), &folder), 0);
  QCOMPARE(folder.st_mode & 0777, 0700u);

  DocumentWindow window(f.ui(), RecentFiles(f.path("boards.json/recent").toStdString()));
  f.ui().perform([&] { window.newDocument(); });
  f.ui().perform([&] { window.saveDocument(f.path("a.json")); });
  QVERIFY(window.statusBar()->currentMessage().contains("recent files"));
  window.statusBar()->clearMessage();
  f.ui().perform([&] { window.saveDocument(f.path("b.json")); });
  QVERIFY(window.statusBar()->currentMessage().isEmpty());
  QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// An output's first channel gets a generated wave or a column of a CSV file; the plot
// shows it before Send sends it. A column that is not there is told and changes nothing.
void HostTest::aWaveformIsMadeShownAndSent() {
  WorkbenchFixture f;
  HostedControl& c = f.control();
  Put(f, c, "ActiveDevice", int32_t{1});
  Put(f, c, "IOFunction", int32_t{1});
  Put(f, c, "IOType", int32_t{1});
  Put(f, c, "ChannelString", "0");
  Put(f, c, "Rate", 1000.0);
  Put(f, c, "NumIterations", int32_t{1});
  GeneratorDialog dialog;
  dialog.setWave({host::WaveSpec::Shape::Triangle, 10, 2, 0.5}, 100);
  SavePicture(dialog, "generator");
  f.ui().perform([&] { f.window().generateWaveform(dialog.wave(), dialog.points()); });
  QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
  const std::vector<Trace>& shown = f.window().plot().data().traces;
  QCOMPARE(shown.size(), size_t{1});
  QCOMPARE(shown[0].samples.size(), size_t{100});
  QCOMPARE(*std::max_element(shown[0].samples.begin(), shown[0].samples.end()), 2.5);
  c.deliver([&] { host::Call(c.control(), "Send"); });
  QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
  QCOMPARE(QString::fromStdString(c.control().faceForm().get("lblStatus").caption()),
           QString("Data transfer sucessful"));

  QFile csv(f.path("wave.csv"));
  QVERIFY(csv.open(QIODevice::WriteOnly));
  csv.write("time,a,b\n0,1,-1.5\n0.001,2,2.25\n");
  csv.close();
  f.ui().perform([&] { f.window().importWaveform(f.path("wave.csv"), "b"); });
  QVERIFY(f.messages.isEmpty());
  const SharedSamples& imported = f.window().plot().data().traces[0].samples;
  QCOMPARE(std::vector<double>(imported.begin(), imported.end()),
           (std::vector<double>{-1.5, 2.25}));
  f.ui().perform([&] { f.window().importWaveform(f.path("wave.csv"), "c"); });
  QCOMPARE(f.messages.size(), 1);
  QVERIFY2(f.messages[0].contains("Error 9"), qPrintable(f.messages[0]));
  QCOMPARE(f.window().plot().data().traces[0].samples.size(), size_t{2});
}

// A control dragged low makes the worksheet grow so that it scrolls into view; the
// window's size, its splitter and its open tab come back in the next window.
void HostTest::worksheetGrowsAndLayoutIsKept() {
  WorkbenchFixture f;
  HostedControl& c = f.control();
  c.move(30, 900);
  QVERIFY(f.window().worksheet().height() >= c.geometry().bottom());
  QVERIFY(f.window().worksheet().width() >= c.geometry().right());
  f.window().dataTabs().setCurrentIndex(1);
  f.window().resize(640, 500);
  QVERIFY(f.window().close());
  {
    DocumentWindow again(f.ui(), RecentFiles(f.path("recent").toStdString()));
    QCOMPARE(again.dataTabs().currentIndex(), 1);
    QCOMPARE(again.size(), QSize(640, 500));
    again.dataTabs().setCurrentIndex(0);  // as the other tests expect it
    QVERIFY(again.close());
  }
}

}  // namespace kx::wb

namespace kx::wb {

namespace {

// Sets an environment variable for a scope, and puts back what it held.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const QString& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    if (value.isNull()) {
      qunsetenv(name);
    } else {
      qputenv(name, value.toLocal8Bit());
    }
  }
  ~ScopedVariable() {
    if (had_) {
      qputenv(name_, old_);
    } else {
      qunsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

void WriteText(const QString& file, const char* text) {
  QDir().mkpath(QFileInfo(file).path());
  QFile f(file);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(text);
}

double Highest(HostedControl& c) {
  const ObjectRef first = host::ItemOf(*c.control().Channels(), int32_t{1});
  const Variant data = host::Get(*first, "Data");
  const DoubleBuffer& items = data.get<DoubleArray>()->items;
  return *std::max_element(items.begin(), items.end());
}

}  // namespace

// The workbench takes its board from the file kestrix reads, by kestrix's rule: the file
// KESTRIX_SIM_CONFIG names (which must be there), else ~/.config/kestrix/sim.json, else
// the built-in boards; --sim-config names a file the same way. A file that names a
// backend goes to the driver library, which reads it as kestrix does.
void HostTest::everyHostReadsOneBoardConfiguration() {
  QTemporaryDir dir;
  const QString home = dir.filePath("config"), user = home + "/kestrix/sim.json";
  const QString mine = dir.filePath("mine.json");
  WriteText(mine, R"({"boards": [{"device": 3, "type": 206}]})");
  const struct {
    const char* what;
    const char* userFile;  // what ~/.config/kestrix/sim.json holds; none: no file
    QString variable;      // KESTRIX_SIM_CONFIG
    QStringList options;
    QString board;  // the file board setup edits; empty: none
    bool named;
    const char* error;  // the start is refused with this; none: it starts
  } cases[] = {
      {"nothing", nullptr, {}, {}, user, false, nullptr},
      {"the user's file",
       R"({"boards": [{"device": 3, "type": 206}]})",
       {},
       {},
       user,
       false,
       nullptr},
      {"the variable", nullptr, mine, {}, mine, true, nullptr},
      {"--sim-config", nullptr, {}, {"--sim-config", mine}, mine, true, nullptr},
      {"sim:FILE", nullptr, {}, {"--driver", "sim:" + mine}, mine, true, nullptr},
      {"a named file that is not there",
       nullptr,
       {},
       {"--sim-config", mine + ".gone"},
       {},
       false,
       "is not there"},
      {"a backend", R"({"backend": "comedi"})", {}, {}, {}, false, nullptr},
  };
  for (const auto& c : cases) {
    QFile::remove(user);
    if (c.userFile) WriteText(user, c.userFile);
    const ScopedVariable config("XDG_CONFIG_HOME", home);
    const ScopedVariable variable("KESTRIX_SIM_CONFIG", c.variable);
    QCommandLineParser args;
    AddDriverOptions(args);
    QVERIFY(args.parse(QStringList{"workbench"} + c.options));
    UiServices ui;
    const CallResult r = Guarded([&] {
      ChooseDriver(ui, args);
      return Variant();
    });
    QVERIFY2(r.ok() == !c.error, c.what);
    if (c.error) {
      QVERIFY2(QString::fromStdString(r.error->description()).contains(c.error), c.what);
      continue;
    }
    QVERIFY2(QString::fromStdString(ui.boardConfig().string()) == c.board, c.what);
    QVERIFY2(ui.boardConfigNamed() == c.named, c.what);
    if (c.board.isEmpty()) continue;
    // The boards are those of the file: device 3 alone where one is read.
    WorkbenchSite site(ui, [](std::string_view) {});
    const std::shared_ptr<AnalogIO> control = AnalogIO::Create(site);
    const bool fromFile = c.userFile || c.named;
    QVERIFY2(control->InstalledDevices()->FindKey(fromFile ? "3" : "1") != nullptr, c.what);
  }
}

// Board setup names each board's type; what it saves, the next run uses without a
// restart. A file the user named is rewritten only when the user agrees.
void HostTest::boardSetupAppliesAtOnceAndAsksForANamedFile() {
  WorkbenchFixture f;
  HostedControl& c = f.control();
  Put(f, c, "ActiveDevice", int32_t{1});
  Put(f, c, "IOType", int32_t{1});
  Put(f, c, "ChannelString", "0");
  Put(f, c, "Rate", 1000.0);
  Put(f, c, "NumSamples", int32_t{200});
  c.deliver([&] { host::Call(c.control(), "Acquire"); });
  QVERIFY(Highest(c) > 4.9);
  const std::filesystem::path file = f.path("boards.json").toStdString();
  {
    BoardSetupDialog dialog(file, f.ui());
    QCOMPARE(dialog.boards()->itemText(0), QString("Device 1: PCI-MIO-16E-4 (type 206)"));
    dialog.inputs()->item(0, 2)->setText("2");
    QVERIFY2(dialog.save(), qPrintable(f.messages.join('\n')));
  }
  c.deliver([&] { host::Call(c.control(), "Acquire"); });
  QVERIFY2(Highest(c) > 1.9 && Highest(c) < 2.1, qPrintable(QString::number(Highest(c))));

  f.ui().setBoardConfig(file, true);
  UiServices::Answer answer = UiServices::Answer::Cancel;
  QStringList asked;
  f.ui().setQuestion([&](const QString&, const QString& text) {
    asked << text;
    return answer;
  });
  const std::string before = ConfigText(sim::ReadConfigFile(file.string()));
  BoardSetupDialog dialog(file, f.ui());
  dialog.inputs()->item(0, 2)->setText("3");
  QVERIFY(!dialog.save());
  QCOMPARE(asked.size(), 1);
  QVERIFY(asked[0].contains(QString::fromStdString(file.string())));
  QCOMPARE(ConfigText(sim::ReadConfigFile(file.string())), before);
  answer = UiServices::Answer::Save;
  QVERIFY(dialog.save());
  QCOMPARE(sim::ReadConfigFile(file.string()).boards[0].inputs[0].signal.amplitude, 3.0);
  QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

}  // namespace kx::wb
