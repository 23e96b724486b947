#include <QScreen>
#include <QSettings>
#include <QTest>

#include "document/document_window.h"
#include "tests/workbench_tests.h"

namespace kx::wb {

// A first window (nothing remembered) opens within the screen's free area.
void ScaleTest::windowFitsTheScreen() {
  WorkbenchFixture f;
  QSettings().remove("window");
  DocumentWindow fresh(f.ui(), RecentFiles(f.path("recent").toStdString()));
  fresh.show();
  const QRect room = fresh.screen()->availableGeometry();
  QVERIFY2(fresh.width() <= room.width() && fresh.height() <= room.height(),
           qPrintable(QString("%1x%2 in %3x%4")
                          .arg(fresh.width())
                          .arg(fresh.height())
                          .arg(room.width())
                          .arg(room.height())));
}

}  // namespace kx::wb
