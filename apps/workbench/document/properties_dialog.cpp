#include "workbench/document/properties_dialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "automation/convert.h"
#include "host/late_bound.h"
#include "host/property_took.h"
#include "workbench/face/form_view.h"
#include "workbench/host/ui_services.h"

namespace kx::wb {

PropertiesDialog::PropertiesDialog(std::vector<ObjectRef> selection, const Locale& locale,
                                   UiServices& ui, QWidget* parent)
    : QDialog(parent),
      ui_(ui),
      control_(selection.empty() ? nullptr : selection.front()),
      locale_(locale) {
  setWindowTitle("AnalogIO Properties");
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
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(apply_, &QPushButton::clicked, this, [this] { apply(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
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
  markRefused();
}

// Each box is named after its property (txtRate shows Rate). A setter never fails: it
// keeps a fallback of its own, which the page shows as refused rather than as taken.
void PropertiesDialog::markRefused() {
  refused_.clear();
  if (!control_) return;
  for (FormView* view : views_) {
    for (QLineEdit* box : view->findChildren<QLineEdit*>()) {
      if (!box->objectName().startsWith("txt")) continue;
      const std::string property = box->objectName().mid(3).toStdString();
      const std::string typed = box->text().toStdString();
      const std::optional<double> number = TryR8(Variant(typed), locale_);
      const Variant given = number ? Variant(*number) : Variant(typed);
      std::optional<Variant> now;
      ui_.perform([&] { now = host::Get(*control_, property); });
      const bool taken = now && host::Took(*now, given);
      box->setStyleSheet(taken ? QString() : "QLineEdit { background: #ffd7d7; }");
      box->setToolTip(
          taken ? QString()
                : QString("The control refused \"%1\": %2 holds %3")
                      .arg(box->text(), QString::fromStdString(property),
                           QString::fromStdString(now ? TryText(*now, locale_).value_or("?")
                                                      : std::string("?"))));
      if (!taken) refused_ << box->objectName();
    }
  }
}

}  // namespace kx::wb
