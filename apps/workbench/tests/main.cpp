#include <QApplication>
#include <QTest>
#include <memory>

#include "workbench/tests/workbench_tests.h"

namespace {

// Runs a test class unless KX_WORKBENCH_CLASSES names the classes to run (the suite at
// a scale factor of 2 runs those whose rendering the scale changes).
int Run(QObject& tests) {
  const QByteArray only = qgetenv("KX_WORKBENCH_CLASSES");
  const QString name = QString(tests.metaObject()->className()).section("::", -1);
  if (!only.isEmpty() && !QString(only).split(',').contains(name)) return 0;
  return QTest::qExec(&tests, QCoreApplication::arguments());
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  QApplication::setOrganizationName("Kestrix");
  QApplication::setApplicationName("Kestrix Workbench Tests");
  int failed = 0;
  {
    kx::wb::DecimateTest t;
    failed += Run(t);
  }
  {
    kx::wb::FaceTest t;
    failed += Run(t);
  }
  {
    kx::wb::PlotTest t;
    failed += Run(t);
  }
  {
    kx::wb::HostTest t;
    failed += Run(t);
  }
  {
    kx::wb::VerdictTest t;
    failed += Run(t);
  }
  {
    kx::wb::RecordTest t;
    failed += Run(t);
  }
  {
    kx::wb::DetailTest t;
    failed += Run(t);
  }
  {
    kx::wb::ScaleTest t;
    failed += Run(t);
  }
  return failed == 0 ? 0 : 1;
}
