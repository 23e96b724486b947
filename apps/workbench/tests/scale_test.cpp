#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include "document/document_window.h"
#include "document/hosted_control.h"
#include "document/properties_dialog.h"
#include "face/form_view.h"
#include "face/frame_box.h"
#include "host/late_bound.h"
#include "host/ui_services.h"
#include "tests/workbench_tests.h"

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
