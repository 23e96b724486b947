/*
 * Shows a selection's property pages as tabs with OK, Cancel and Apply. Opening the pages, face
 * input and applying all go through ui_.deliver(), while a refresher redraws the views and keeps
 * Apply in step with pending changes.
 */
#include "document/properties_dialog.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "face/form_view.h"
#include "host/ui_services.h"

namespace kx::wb {

PropertiesDialog::PropertiesDialog(std::vector<ObjectRef> selection, const Locale& locale,
                                   UiServices& ui, QWidget* parent)
    : QDialog(parent), ui_(ui) {
  setWindowTitle("AnalogIO Properties");
  // The pages are used straight after this call, so the delivery has to be complete when it
  // returns.
  ui_.deliver([&] { pages_ = PropertyPages::Open(std::move(selection), locale); });
  auto* tabs = new QTabWidget(this);
  for (const char* name : {"General", "Triggers"}) {
    tk::Form& form = pages_->page(name);
    auto* view = new FormView(form, [this](std::function<void()> input) { ui_.deliver(input); });
    views_.push_back(view);
    tabs->addTab(view, QString::fromStdString(form.caption()));
  }
  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  apply_ = buttons->button(QDialogButtonBox::Apply);
  connect(ok_, &QPushButton::clicked, this, [this] {
    apply();
    accept();
  });
  // Cancel applies nothing, but it does not undo what an earlier Apply has set.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(apply_, &QPushButton::clicked, this, [this] { apply(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Registered once the views and the Apply button exist, since refresh() uses both; the
  // destructor removes it before they go.
  refresher_ = ui_.addRefresher([this] { refresh(); });
  refresh();
}

PropertiesDialog::~PropertiesDialog() { ui_.removeRefresher(refresher_); }

void PropertiesDialog::refresh() {
  for (FormView* v : views_) v->refresh();
  apply_->setEnabled(pages_->changed());
}

void PropertiesDialog::apply() {
  ui_.deliver([this] { pages_->apply(); });
}

}  // namespace kx::wb
