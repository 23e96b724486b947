// The workbench: a desktop container that places AnalogIO controls on a document and
// shows their faces, property pages, about box and data.
#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

#include "automation/dispatch.h"
#include "document/document_window.h"
#include "files/replace_file.h"
#include "host/ui_services.h"
#include "workbench_driver.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Kestrix");
  QApplication::setApplicationName("Kestrix Workbench");
  QApplication::setStyle("Fusion");
  kx::files::KeepRunningPastFileSizeLimit();

  QCommandLineParser args;
  args.setApplicationDescription("Places AnalogIO controls on a document and runs them.");
  args.addHelpOption();
  kx::wb::AddDriverOptions(args);
  args.addPositionalArgument("document", "A KestrixDAQ document to open.");
  // Ends the program itself on the help option or an unknown one, so every option has to be
  // registered above.
  args.process(app);

  // Declared before the window so that it outlives it: locals are destroyed in reverse order.
  kx::wb::UiServices ui;
  const kx::CallResult chosen = kx::Guarded([&] {
    kx::wb::ChooseDriver(ui, args);
    return kx::Variant();
  });
  if (!chosen.ok()) {
    // No window exists yet, so the failure gets a box without a parent and the program ends with
    // status 2.
    QMessageBox::critical(nullptr, "Kestrix Workbench",
                          QString::fromStdString(chosen.error->description()));
    return 2;
  }
  kx::wb::DocumentWindow window(ui, kx::wb::RecentFiles(kx::wb::RecentFiles::DefaultFile()));
  const QStringList files = args.positionalArguments();
  if (files.isEmpty()) {
    ui.perform([&] { window.newDocument(); });
  } else {
    // Only the first argument is opened. perform tells a failure in a message box and returns, so
    // the window is still shown afterwards.
    ui.perform([&] { window.openDocument(files.front()); });
  }
  window.show();
  return app.exec();
}
