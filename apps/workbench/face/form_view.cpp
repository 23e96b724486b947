#include "workbench/face/form_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "toolkit/user_input.h"
#include "workbench/face/caption_fit.h"
#include "workbench/face/element_image.h"
#include "workbench/face/form_font.h"
#include "workbench/face/frame_box.h"
#include "workbench/face/spin_arrows.h"
#include "workbench/face/twips.h"

namespace kx::wb {

namespace {

using tk::ElementKind;

QString Q(const std::string& s) { return QString::fromStdString(s); }

Qt::CheckState CheckStateOf(int32_t value) {
  if (value == 2) return Qt::PartiallyChecked;
  return value != 0 ? Qt::Checked : Qt::Unchecked;
}

}  // namespace

FormView::FormView(tk::Form& form, Deliver deliver, QWidget* parent)
    : QWidget(parent), form_(form), deliver_(std::move(deliver)) {
  build();
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                        [this](QWidget*, QWidget* now) { onFocusChanged(now); });
  refresh();
}

// The widgets are deleted after this destructor, and the focus moves as they go: this view
// no longer listens by then.
FormView::~FormView() { disconnect(focusWatch_); }

double FormView::logicalDpi() const { return logicalDpiX(); }

void FormView::build() {
  setFont(FormFont(form_.font()));
  setFixedSize(TwipsToPixels(form_.width(), logicalDpi()),
               TwipsToPixels(form_.height(), logicalDpi()));
  // The stacking lists containers before what they contain, so each parent exists first.
  for (tk::Element* e : form_.stacking()) {
    QWidget* parent = e->container() ? widgets_.at(e->container()) : this;
    QWidget* w = makeWidget(*e, parent);
    w->setObjectName(Q(e->name()));
    w->setFont(FormFont(e->font()));
    widgets_.emplace(e, w);
    elements_.emplace(w, e);
    wire(*e, w);
  }
  setTabOrder();
}

QWidget* FormView::makeWidget(tk::Element& e, QWidget* parent) {
  switch (e.kind()) {
    case ElementKind::Label: {
      auto* l = new QLabel(parent);
      l->setWordWrap(true);
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return l;
    }
    case ElementKind::TextBox:
      return new QLineEdit(parent);
    case ElementKind::Frame:
      return new FrameBox(parent);
    case ElementKind::CommandButton: {
      auto* b = new QPushButton(parent);
      b->setAutoDefault(false);
      return b;
    }
    case ElementKind::CheckBox: {
      auto* c = new QCheckBox(parent);
      c->setTristate(true);  // a check box may be greyed
      return c;
    }
    case ElementKind::OptionButton: {
      auto* r = new QRadioButton(parent);
      r->setAutoExclusive(false);  // the model keeps one selected per group
      return r;
    }
    case ElementKind::SpinButton:
      return new SpinArrows(parent);
    case ElementKind::Image: {
      auto* l = new QLabel(parent);
      l->setPixmap(ElementImage(32));
      return l;
    }
  }
  return new QWidget(parent);
}

void FormView::wire(tk::Element& e, QWidget* w) {
  if (!e.focusable()) w->setFocusPolicy(Qt::NoFocus);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->installEventFilter(this);
    connect(b, &QAbstractButton::clicked, this, [this, &e, w] { activate(e, w); });
  } else if (auto* t = qobject_cast<QLineEdit*>(w)) {
    connect(t, &QLineEdit::textEdited, this, [this, &e](const QString& text) {
      deliver_([this, &e, s = text.toStdString()] { tk::Type(form_, e, s); });
    });
  } else if (auto* s = qobject_cast<SpinArrows*>(w)) {
    connect(s, &SpinArrows::arrowPressed, this,
            [this, &e](bool up) { deliver_([this, &e, up] { tk::Spin(form_, e, up); }); });
  }
}

// A mouse click reaches what the model finds at the point; the keyboard's space bar
// presses the focused element itself, even one that another covers.
void FormView::activate(tk::Element& e, QWidget* w) {
  const bool byMouse = mouseDown_ == w;
  mouseDown_ = nullptr;
  deliver_([this, &e, byMouse] {
    if (byMouse) {
      tk::ClickAt(form_, e);
    } else {
      tk::Press(form_, e);
    }
  });
  refresh();  // the widget toggled itself on the click: show the model's value again
}

// Enter on a focused command button presses it as the space bar does (an about box's OK).
bool FormView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) mouseDown_ = qobject_cast<QWidget*>(watched);
  if (event->type() == QEvent::KeyPress && qobject_cast<QPushButton*>(watched)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const auto it = elements_.find(static_cast<QWidget*>(watched));
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && it != elements_.end()) {
      mouseDown_ = nullptr;
      activate(*it->second, static_cast<QWidget*>(watched));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Placing the view in a window links its widgets into the window's focus chain anew, in
// an order of Qt's own: the model's tab order is laid over it again.
bool FormView::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) setTabOrder();
  return QWidget::event(event);
}

void FormView::onFocusChanged(QWidget* now) {
  if (syncing_ || now == nullptr) return;
  const auto it = elements_.find(now);
  if (it == elements_.end()) return;
  tk::Element& e = *it->second;
  if (form_.focused() == &e) return;
  deliver_([this, &e] { tk::Focus(form_, e); });
}

void FormView::commitEdit() {
  tk::Element* edited = form_.focused();
  if (!edited || !edited->userEdited()) return;
  const std::vector<tk::Element*> order = form_.tabOrder();
  const auto at = std::find(order.begin(), order.end(), edited);
  for (size_t k = 1; at != order.end() && k < order.size(); ++k) {
    tk::Element& next = *order[(size_t(at - order.begin()) + k) % order.size()];
    const QWidget* w = widgets_.at(&next);
    if (!w->isVisibleTo(this) || !w->isEnabledTo(this)) continue;
    deliver_([this, &next] { tk::Focus(form_, next); });
    return;
  }
}

void FormView::setTabOrder() {
  std::vector<tk::Element*> order;
  for (tk::Element* e : form_.stacking()) {
    if (e->focusable()) order.push_back(e);
  }
  std::stable_sort(order.begin(), order.end(), [](const tk::Element* a, const tk::Element* b) {
    return a->tabIndex() < b->tabIndex();
  });
  for (size_t i = 1; i < order.size(); ++i) {
    QWidget::setTabOrder(widgets_.at(order[i - 1]), widgets_.at(order[i]));
  }
}

QWidget* FormView::widgetOf(const tk::Element& e) const {
  const auto it = widgets_.find(&e);
  return it == widgets_.end() ? nullptr : it->second;
}

QWidget* FormView::widgetOf(std::string_view name) const {
  const tk::Element* e = form_.find(name);
  return e ? widgetOf(*e) : nullptr;
}

void FormView::refresh() {
  syncing_ = true;
  for (const tk::Element* e : form_.stacking()) refreshElement(*e, widgets_.at(e));
  refreshStacking();
  refreshFocus();
  syncing_ = false;
}

void FormView::refreshElement(const tk::Element& e, QWidget* w) {
  const QRect r = PixelRect(e.rect(), logicalDpi());
  bool refit = false;  // a new caption or rectangle: the caption is fitted anew
  if (w->geometry() != r) {
    w->setGeometry(r);
    refit = true;
  }
  const QString caption = Q(e.caption());
  switch (e.kind()) {
    case ElementKind::Label:
      if (auto* l = static_cast<QLabel*>(w); l->text() != caption) {
        l->setText(caption);
        refit = true;
      }
      break;
    case ElementKind::TextBox: {
      auto* t = static_cast<QLineEdit*>(w);
      if (const QString text = Q(e.text()); t->text() != text) t->setText(text);
      if (t->isReadOnly() != e.locked()) t->setReadOnly(e.locked());
      break;
    }
    case ElementKind::Frame:
      if (auto* g = static_cast<QGroupBox*>(w); g->title() != caption) {
        g->setTitle(caption);
        refit = true;
      }
      break;
    case ElementKind::CommandButton:
      if (auto* b = static_cast<QPushButton*>(w); b->text() != caption) {
        b->setText(caption);
        refit = true;
      }
      break;
    case ElementKind::CheckBox: {
      auto* c = static_cast<QCheckBox*>(w);
      if (c->text() != caption) {
        c->setText(caption);
        refit = true;
      }
      // Setting the state repaints the box even when it is unchanged: a yield's refresh
      // would repaint the face hundreds of times a second.
      if (const Qt::CheckState state = CheckStateOf(e.value()); c->checkState() != state)
        c->setCheckState(state);
      break;
    }
    case ElementKind::OptionButton: {
      auto* o = static_cast<QRadioButton*>(w);
      if (o->text() != caption) {
        o->setText(caption);
        refit = true;
      }
      if (o->isChecked() != e.selected()) o->setChecked(e.selected());
      break;
    }
    case ElementKind::SpinButton:
    case ElementKind::Image:
      break;
  }
  if (refit && !caption.isEmpty()) FitText(*w, caption, FormFont(e.font()));
  if (w->isVisibleTo(w->parentWidget()) != e.visible()) w->setVisible(e.visible());
  if (w->isEnabledTo(w->parentWidget()) != e.enabled()) w->setEnabled(e.enabled());
}

void FormView::refreshStacking() {
  const std::vector<tk::Element*>& stacking = form_.stacking();
  if (std::equal(stacking.begin(), stacking.end(), shownStacking_.begin(), shownStacking_.end()))
    return;
  for (const tk::Element* e : stacking) widgets_.at(e)->raise();
  shownStacking_.assign(stacking.begin(), stacking.end());
}

// The model moves the focus too (a spin button hands it to the acquire button): the
// widgets follow while the form's window is the one the user works in.
void FormView::refreshFocus() {
  const tk::Element* focused = form_.focused();
  if (focused == nullptr || !isActiveWindow()) return;
  QWidget* w = widgets_.at(focused);
  if (!w->hasFocus() && w->isVisible() && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

}  // namespace kx::wb
