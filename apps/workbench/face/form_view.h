#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <unordered_map>
#include <vector>

#include "toolkit/form.h"

namespace kx::wb {

// Shows a form of the toolkit's model (the control's face, a property page, a dialog) in
// real widgets: one widget per element at its twip rectangle, in the model's stacking
// and tab order. The model decides everything: a user's click, keystroke, focus change or
// arrow press goes into it through the toolkit's user-input functions, and refresh()
// re-reads every element's caption, text, value, visibility and enabled state. The
// widgets keep nothing of their own that the model does not hold.
class FormView : public QWidget {
  Q_OBJECT
 public:
  // Runs one user input against the model. The host delivers it (reporting what fails)
  // and then refreshes its views.
  using Deliver = std::function<void(std::function<void()>)>;

  FormView(tk::Form& form, Deliver deliver, QWidget* parent = nullptr);
  ~FormView() override;

  tk::Form& form() const { return form_; }
  // Brings every widget in step with the model.
  void refresh();
  // Commits what the user typed into the focused text box and has not yet committed,
  // as the Tab key would: the focus moves on to the next element that takes it.
  void commitEdit();
  QWidget* widgetOf(const tk::Element& e) const;
  QWidget* widgetOf(std::string_view name) const;
  // The pixels of one twip's length on this screen.
  double logicalDpi() const;

 private:
  void build();
  QWidget* makeWidget(tk::Element& e, QWidget* parent);
  void wire(tk::Element& e, QWidget* w);
  void refreshElement(const tk::Element& e, QWidget* w);
  void refreshStacking();
  void refreshFocus();
  void setTabOrder();
  void onFocusChanged(QWidget* now);
  void activate(tk::Element& e, QWidget* w);
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

  tk::Form& form_;
  Deliver deliver_;
  std::unordered_map<const tk::Element*, QWidget*> widgets_;
  std::unordered_map<const QWidget*, tk::Element*> elements_;
  std::vector<const tk::Element*> shownStacking_;  // the order the widgets are raised in
  QPointer<QWidget> mouseDown_;                    // the widget a mouse button went down on
  bool syncing_ = false;                           // refresh() moves the focus: not a user's move
  QMetaObject::Connection focusWatch_;
};

}  // namespace kx::wb
