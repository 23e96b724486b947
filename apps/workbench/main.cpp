// The workbench: a desktop container that places AnalogIO controls on a document and
// shows their faces, property pages, about box and data.
#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <cstring>

#include "automation/dispatch.h"
#include "files/replace_file.h"
#include "kestrix/version.h"
#include "workbench/document/document_window.h"
#include "workbench/host/ui_services.h"
#include "workbench/workbench_driver.h"

namespace {

void DescribeOptions(QCommandLineParser& args) {
  args.setApplicationDescription("Places AnalogIO controls on a document and runs them.");
  args.addHelpOption();
  args.addVersionOption();
  kx::wb::AddDriverOptions(args);
  args.addPositionalArgument("document", "A KestrixDAQ document to open.");
}

bool AsksForHelpOrVersion(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    for (const char* option : {"-h", "--help", "-?", "--help-all", "-v", "--version"}) {
      if (std::strcmp(argv[i], option) == 0) return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setOrganizationName("Kestrix");
  QCoreApplication::setApplicationName("Kestrix Workbench");
  QCoreApplication::setApplicationVersion(KX_VERSION);
  // The help and the version need no display: they are answered before the widgets'
  // application, which aborts where no display is.
  if (AsksForHelpOrVersion(argc, argv)) {
    QCoreApplication core(argc, argv);
    QCommandLineParser args;
    DescribeOptions(args);
    args.process(core);  // prints and exits
  }
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  kx::files::KeepRunningPastFileSizeLimit();

  QCommandLineParser args;
  DescribeOptions(args);
  args.process(app);

  kx::wb::UiServices ui;
  const kx::CallResult chosen = kx::Guarded([&] {
    kx::wb::ChooseDriver(ui, args);
    return kx::Variant();
  });
  if (!chosen.ok()) {
    QMessageBox::critical(nullptr, "Kestrix Workbench",
                          QString::fromStdString(chosen.error->description()));
    return 2;
  }
  kx::wb::DocumentWindow window(ui, kx::wb::RecentFiles(kx::wb::RecentFiles::DefaultFile()));
  const QStringList files = args.positionalArguments();
  if (files.isEmpty()) {
    ui.perform([&] { window.newDocument(); });
  } else {
    ui.perform([&] { window.openDocument(files.front()); });
  }
  window.show();
  return app.exec();
}
