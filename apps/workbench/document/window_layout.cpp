#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>

#include "document/document_window.h"
#include "document/hosted_control.h"
#include "document/window_constants.h"

namespace kx::wb {

// The window's size and place, the splitter and the open tab, as the user left them; a
// first window fits the screen (at any scale factor).
void DocumentWindow::restoreLayout() {
  QSettings settings;
  settings.beginGroup(kLayoutGroup);
  if (!restoreGeometry(settings.value("geometry").toByteArray())) {
    const QSize room = screen() ? screen()->availableSize() : kWindowSize;
    resize(kWindowSize.boundedTo(room));
  }
  split_->restoreState(settings.value("splitter").toByteArray());
  tabs_->setCurrentIndex(settings.value("tab", 0).toInt());
}

void DocumentWindow::saveLayout() const {
  QSettings settings;
  settings.beginGroup(kLayoutGroup);
  settings.setValue("geometry", saveGeometry());
  settings.setValue("splitter", split_->saveState());
  settings.setValue("tab", tabs_->currentIndex());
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

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize) fitSheet();
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace kx::wb
