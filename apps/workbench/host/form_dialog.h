#pragma once

#include <QDialog>

#include "toolkit/event_queue.h"
#include "toolkit/form.h"

namespace kx::wb {

class FormView;
class UiServices;

// A form of the model shown as a modal Qt dialog: it closes when the model hides the
// form (an OK button's handler does), or with its close box, which hides the form too.
class FormDialog : public QDialog {
  Q_OBJECT
 public:
  FormDialog(tk::Form& form, UiServices& ui, QWidget* parent = nullptr);
  ~FormDialog() override;
  FormView& view() const { return *view_; }

 private:
  void refresh();

  tk::Form& form_;
  UiServices& ui_;
  FormView* view_;
  int refresher_;
};

// The controls' dialog runner: each form runs as a FormDialog, and the call returns when
// the dialog has closed.
class FormDialogRunner : public tk::ModalRunner {
 public:
  explicit FormDialogRunner(UiServices& ui) : ui_(ui) {}
  void runModal(tk::Form& dialog) override;

 private:
  UiServices& ui_;
};

}  // namespace kx::wb
