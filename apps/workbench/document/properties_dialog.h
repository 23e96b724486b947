#pragma once

#include <QDialog>
#include <QPushButton>
#include <QStringList>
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
  // Whether the last apply found that the control did not take the box's value as typed.
  bool refused(const QString& box) const { return refused_.contains(box); }

 private:
  void refresh();
  void apply();
  // Marks each box whose value the control did not take as typed, saying what it holds.
  void markRefused();

  UiServices& ui_;
  ObjectRef control_;  // the first of the selection, which the pages write
  Locale locale_;
  QStringList refused_;
  std::unique_ptr<PropertyPages> pages_;
  std::vector<class FormView*> views_;
  QPushButton* ok_;
  QPushButton* apply_;
  int refresher_;
};

}  // namespace kx::wb
