#include <QApplication>
#include <QTest>

#include "tests/workbench_tests.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  int failed = 0;
  {
    kx::wb::DecimateTest t;
    failed += QTest::qExec(&t, argc, argv);
  }
  {
    kx::wb::FaceTest t;
    failed += QTest::qExec(&t, argc, argv);
  }
  {
    kx::wb::PlotTest t;
    failed += QTest::qExec(&t, argc, argv);
  }
  {
    kx::wb::HostTest t;
    failed += QTest::qExec(&t, argc, argv);
  }
  return failed == 0 ? 0 : 1;
}
