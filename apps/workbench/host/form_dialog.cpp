#include "host/form_dialog.h"

#include <QApplication>
#include <QVBoxLayout>

#include "face/element_image.h"
#include "face/form_view.h"
#include "host/ui_services.h"

namespace kx::wb {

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
  layout->addWidget(view_);
  layout->setSizeConstraint(QLayout::SetFixedSize);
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
