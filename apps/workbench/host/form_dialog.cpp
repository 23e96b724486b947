#include "workbench/host/form_dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QVBoxLayout>
#include <algorithm>

#include "workbench/face/element_image.h"
#include "workbench/face/form_view.h"
#include "workbench/host/ui_services.h"

namespace kx::wb {

namespace {

constexpr int kTitleBarRoom = 96;

}  // namespace

FormDialog::FormDialog(tk::Form& form, UiServices& ui, QWidget* parent)
    : QDialog(parent), form_(form), ui_(ui) {
  setWindowTitle(QString::fromStdString(form.caption()));
  setWindowIcon(QIcon(ElementImage(32)));
  // A fixed dialog: no minimize and no maximize button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  view_ = new FormView(
      form, [this](std::function<void()> input) { ui_.deliver(input); }, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_, 0, Qt::AlignHCenter);
  // The form keeps its size; the window is made wide enough for its title as well, which
  // a title bar would otherwise cut, with room for the bar's icon and close box.
  const int title = QFontMetrics(QApplication::font()).horizontalAdvance(windowTitle());
  setFixedSize(std::max(view_->width(), title + kTitleBarRoom), view_->height());
  refresher_ = ui_.addRefresher([this] { refresh(); });
}

FormDialog::~FormDialog() { ui_.removeRefresher(refresher_); }

void FormDialog::refresh() {
  view_->refresh();
  if (!form_.visible() && isVisible()) accept();
}

void FormDialogRunner::runModal(tk::Form& dialog) {
  FormDialog box(dialog, ui_, QApplication::activeWindow());
  dialog.setVisible(true);
  box.setModal(true);
  box.show();
  box.activateWindow();
  box.view().refresh();  // the model's focus, now that the window is active
  box.exec();
  dialog.setVisible(false);
}

}  // namespace kx::wb
