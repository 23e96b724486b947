#include <QAction>
#include <QEvent>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>

#include "workbench/document/document_window.h"
#include "workbench/document/hosted_control.h"
#include "workbench/document/screen_fit.h"
#include "workbench/document/window_constants.h"

namespace kx::wb {

// The window's size and place, the splitter, the open tab and the plot's lanes, as the
// user left them. A first window, and one remembered from a larger screen, fit this
// screen's free area with their frame (at any scale factor); once the window manager has
// framed the window, its real frame is fitted again.
void DocumentWindow::restoreLayout() {
  QSettings settings;
  settings.beginGroup(kLayoutGroup);
  if (!restoreGeometry(settings.value("geometry").toByteArray())) resize(kWindowSize);
  FitOnScreen(*this);
  split_->restoreState(settings.value("splitter").toByteArray());
  tabs_->setCurrentIndex(settings.value("tab", 0).toInt());
  if (settings.value("lanes", false).toBool()) lanes_->trigger();
}

void DocumentWindow::saveLayout() const {
  QSettings settings;
  settings.beginGroup(kLayoutGroup);
  settings.setValue("geometry", saveGeometry());
  settings.setValue("splitter", split_->saveState());
  settings.setValue("tab", tabs_->currentIndex());
  settings.setValue("lanes", lanes_->isChecked());
}

// The worksheet reaches past the lowest and rightmost control, so that the scroll area
// shows every control wherever it was placed or dragged.
void DocumentWindow::fitSheet() {
  QSize need = kSheetSize;
  for (const auto& c : controls_) {
    need = need.expandedTo(
        QSize(c->geometry().right() + kPlacementGap, c->geometry().bottom() + kPlacementGap));
  }
  if (sheet_->minimumSize() == need) return;
  sheet_->setMinimumSize(need);
  sheet_->resize(need);
}

void DocumentWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  QTimer::singleShot(0, this, [this] { FitOnScreen(*this); });
}

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize) fitSheet();
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace kx::wb
