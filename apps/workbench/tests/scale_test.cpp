#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include "host/late_bound.h"
#include "workbench/document/document_window.h"
#include "workbench/document/hosted_control.h"
#include "workbench/document/properties_dialog.h"
#include "workbench/document/screen_fit.h"
#include "workbench/face/form_view.h"
#include "workbench/face/frame_box.h"
#include "workbench/host/ui_services.h"
#include "workbench/tests/workbench_tests.h"

namespace kx::wb {

namespace {

// What is cut of each caption and hint of a form's widgets, as the fonts measure it:
// "NAME: NEED > ROOM" for each text wider (or, wrapped, taller) than its widget leaves it,
// and for each widget outside its parent.
QStringList CutCaptions(const FormView& view) {
  QStringList cut;
  auto tell = [&](const QWidget* w, int need, int room) {
    if (need > room) cut << QString("%1: %2 > %3").arg(w->objectName()).arg(need).arg(room);
  };
  for (const QWidget* w : view.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&view) || w->objectName().isEmpty()) continue;
    const QFontMetrics fm(w->font());
    const QStyle* style = w->style();
    const QRect inParent = w->parentWidget()->rect();
    tell(w, w->geometry().right(), inParent.right());
    tell(w, w->geometry().bottom(), inParent.bottom());
    if (const auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty()) {
      for (const QString& word : l->text().split(' ', Qt::SkipEmptyParts))
        tell(w, fm.horizontalAdvance(word), l->width());
      const QRect wrapped =
          fm.boundingRect(QRect(0, 0, l->width(), 100000), Qt::TextWordWrap, l->text());
      tell(w, wrapped.height(), l->height());
    } else if (const auto* c = qobject_cast<const QCheckBox*>(w)) {
      tell(w,
           fm.horizontalAdvance(c->text()) + style->pixelMetric(QStyle::PM_IndicatorWidth) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing),
           c->width());
    } else if (const auto* r = qobject_cast<const QRadioButton*>(w)) {
      tell(w,
           fm.horizontalAdvance(r->text()) +
               style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing),
           r->width());
    } else if (const auto* b = qobject_cast<const QPushButton*>(w)) {
      tell(w, fm.horizontalAdvance(b->text()) + 2 * style->pixelMetric(QStyle::PM_ButtonMargin),
           b->width());
    } else if (const auto* g = qobject_cast<const FrameBox*>(w)) {
      if (!g->title().isEmpty()) tell(w, fm.horizontalAdvance(g->title()) + 8, g->width());
      // What the frame holds lies below its top line, which nothing crosses.
      for (const QWidget* inside : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (inside->isVisibleTo(g)) tell(inside, g->lineY(), inside->geometry().top());
    }
  }
  return cut;
}

}  // namespace

// Every caption and hint of the face, the property pages and the about box fits its
// element's rectangle, and the about box's title its window.
void ScaleTest::captionsFit() {
  WorkbenchFixture f;
  HostedControl& c = f.control();
  // Every element of the face shown: a waveform acquisition waiting for an analog trigger.
  f.ui().deliver([&] {
    for (auto [name, v] : {std::pair<const char*, Variant>{"ActiveDevice", int32_t{1}},
                           {"IOType", int32_t{1}},
                           {"WaitForTrigger", int32_t{1}},
                           {"TriggerType", int32_t{1}}})
      host::Put(c.control(), name, v);
  });
  QStringList cut = CutCaptions(c.face());
  SavePicture(c.face(), "face-captions");
  PropertiesDialog pages({c.controlRef()}, c.site().locale(), f.ui(), &f.window());
  pages.show();
  for (int p = 0; p < 2; ++p) cut += CutCaptions(pages.page(p));
  SavePicture(pages, "properties-captions");
  QTimer::singleShot(100, [&] {
    QWidget* box = QApplication::activeModalWidget();
    QVERIFY(box);
    cut += CutCaptions(*box->findChild<FormView*>());
    const int title = QFontMetrics(QApplication::font()).horizontalAdvance(box->windowTitle());
    if (title + 96 > box->width())
      cut << QString("about title: %1 > %2").arg(title + 96).arg(box->width());
    QTest::keyClick(box->findChild<QPushButton*>("Command1"), Qt::Key_Space);
  });
  f.window().showAbout();
  QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
}

// A first window (nothing remembered), one remembered from a larger screen and one
// remembered beyond this screen's edge open with their frame within the screen's free
// area, the status bar with the run's progress on the screen. The suite runs this on a
// screen of 1024 x 768 and at a scale factor of 2 on one of 1600 x 1000.
void ScaleTest::windowFitsTheScreen() {
  WorkbenchFixture f;
  const struct {
    const char* remembered;
    QRect geometry;  // none: nothing remembered
  } cases[] = {{"nothing", {}},
               {"a larger screen's window", QRect(40, 40, 1900, 1400)},
               {"a window past the edge", QRect(3000, 2000, 600, 400)}};
  for (const auto& c : cases) {
    QSettings().remove("window");
    if (!c.geometry.isNull()) {
      QWidget old;
      old.setGeometry(c.geometry);
      QSettings().setValue("window/geometry", old.saveGeometry());
    }
    DocumentWindow fresh(f.ui(), RecentFiles(f.path("recent").toStdString()));
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    QCoreApplication::processEvents();
    const QRect room = fresh.screen()->availableGeometry();
    const QRect frame = fresh.frameGeometry();
    QVERIFY2(room.contains(frame), qPrintable(QString("%1: %2,%3 %4x%5 in %6x%7")
                                                  .arg(c.remembered)
                                                  .arg(frame.x())
                                                  .arg(frame.y())
                                                  .arg(frame.width())
                                                  .arg(frame.height())
                                                  .arg(room.width())
                                                  .arg(room.height())));
    const QRect status(fresh.statusBar()->mapToGlobal(QPoint(0, 0)), fresh.statusBar()->size());
    QVERIFY2(room.contains(status), c.remembered);
  }
  QSettings().remove("window");
}

// A frame larger than the room is cut to it; one beyond an edge comes back inside.
void ScaleTest::aFrameIsPlacedWithinTheScreen() {
  const QRect room(0, 30, 1024, 738);  // a panel above
  const struct {
    QRect frame, placed;
  } cases[] = {{QRect(10, 40, 800, 600), QRect(10, 40, 800, 600)},
               {QRect(0, 0, 1100, 900), QRect(0, 30, 1024, 738)},
               {QRect(900, 500, 400, 300), QRect(624, 468, 400, 300)},
               {QRect(-50, -50, 200, 100), QRect(0, 30, 200, 100)}};
  for (const auto& c : cases) QCOMPARE(FrameWithin(c.frame, room), c.placed);
}

}  // namespace kx::wb
