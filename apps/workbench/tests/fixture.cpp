#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

#include "workbench/document/document_window.h"
#include "workbench/document/hosted_control.h"
#include "workbench/host/ui_services.h"
#include "workbench/tests/workbench_tests.h"

namespace kx::wb {

namespace {

// Device 1 has a sine on input 0 and a triangle on input 1; PFI0 is silent, so a digital
// trigger never comes and a trigger wait lasts until it is cancelled. Single-point reads
// fail, for the driver's error report, unless a test names other faults.
constexpr const char* kBoards = R"({
  "clock": "virtual",
  "samplesPerCheck": 100,
  "boards": [
    {"device": 1, "type": 206, "inputs": %2, "pfi0": {"signal": "silent"}}
  ],
  "faults": %1
})";

constexpr const char* kInputs = R"([
  {"channel": 0, "signal": "sine", "amplitude": 5, "frequency": 10},
  {"channel": 1, "signal": "triangle", "amplitude": 2, "frequency": 25}])";

constexpr const char* kReadsFail = R"([{"operation": "AI_VRead", "status": -10999}])";

}  // namespace

WorkbenchFixture::WorkbenchFixture(const char* faults, const char* inputs)
    : ui_(std::make_unique<UiServices>()) {
  QFile config(path("boards.json"));
  if (!config.open(QIODevice::WriteOnly)) qFatal("cannot write the board configuration");
  config.write(
      QString(kBoards).arg(faults ? faults : kReadsFail, inputs ? inputs : kInputs).toUtf8());
  config.close();
  ui_->setMessage(
      [this](const QString& title, const QString& text) { messages << title + ": " + text; });
  ui_->setBoardConfig(path("boards.json").toStdString(), false);
  ui_->drivers().choose(host::DriverChoice::Kind::Sim, path("boards.json").toStdString());
  window_ = std::make_unique<DocumentWindow>(*ui_, RecentFiles(path("recent").toStdString()));
  ui_->perform([this] { window_->newDocument(); });
  window_->show();
  window_->activateWindow();
  if (!QTest::qWaitForWindowActive(window_.get())) qFatal("the window does not become active");
  if (!messages.isEmpty()) qFatal("%s", qPrintable(messages.join('\n')));
}

WorkbenchFixture::~WorkbenchFixture() { window_.reset(); }

HostedControl& WorkbenchFixture::control() { return *window_->current(); }

void SavePicture(QWidget& w, const QString& name) {
  const QString dir = qEnvironmentVariable("KX_PICTURES_DIR", KX_PICTURES_DIR);
  QDir().mkpath(dir);
  const QString file = dir + "/" + name + ".png";
  QVERIFY2(w.grab().save(file), qPrintable(file));
}

}  // namespace kx::wb
