#pragma once

#include <QDialog>
#include <QPushButton>
#include <memory>
#include <vector>

#include "automation/locale.h"
#include "ui/property_pages.h"

namespace kx::wb {

class UiServices;

// Edit > Properties: the control's pages General and Triggers as tabs, with OK, Cancel
// and Apply. Apply is enabled while a page is marked changed; OK applies and closes.
class PropertiesDialog : public QDialog {
  Q_OBJECT
 public:
  PropertiesDialog(std::vector<ObjectRef> selection, const Locale& locale, UiServices& ui,
                   QWidget* parent = nullptr);
  ~PropertiesDialog() override;

  QPushButton* applyButton() const { return apply_; }
  QPushButton* okButton() const { return ok_; }
  class FormView& page(int index) const {
    return *views_.at(size_t(index));
  }

 private:
  void refresh();
  void apply();

  UiServices& ui_;
  std::unique_ptr<PropertyPages> pages_;
  std::vector<class FormView*> views_;
  QPushButton* ok_;
  QPushButton* apply_;
  int refresher_;
};

}  // namespace kx::wb
