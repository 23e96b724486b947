#include "workbench/face/spin_arrows.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace kx::wb {

namespace {

QToolButton* Arrow(QWidget* parent, Qt::ArrowType type) {
  auto* b = new QToolButton(parent);
  b->setArrowType(type);
  b->setFocusPolicy(Qt::NoFocus);  // the spin button as a whole takes the focus
  // Holding an arrow down emits clicked repeatedly, and each repeat is one more arrowPressed.
  b->setAutoRepeat(true);
  return b;
}

}  // namespace

SpinArrows::SpinArrows(QWidget* parent)
    : QWidget(parent), up_(Arrow(this, Qt::UpArrow)), down_(Arrow(this, Qt::DownArrow)) {
  setFocusPolicy(Qt::StrongFocus);
  connect(up_, &QToolButton::clicked, this, [this] { Q_EMIT arrowPressed(true); });
  connect(down_, &QToolButton::clicked, this, [this] { Q_EMIT arrowPressed(false); });
}

// With the focus the arrows draw in from the edge, and the focus mark is drawn round
// them; without it they fill the box.
void SpinArrows::placeArrows() {
  const QRect inside = rect().adjusted(focusInset(), focusInset(), -focusInset(), -focusInset());
  const int half = inside.height() / 2;
  up_->setGeometry(inside.left(), inside.top(), inside.width(), half);
  down_->setGeometry(inside.left(), inside.top() + half, inside.width(), inside.height() - half);
}

int SpinArrows::focusInset() const { return hasFocus() ? kFocusInset : 0; }

void SpinArrows::resizeEvent(QResizeEvent*) { placeArrows(); }

void SpinArrows::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  placeArrows();
  update();
}

void SpinArrows::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  placeArrows();
  update();
}

void SpinArrows::paintEvent(QPaintEvent*) {
  if (!hasFocus()) return;
  QPainter p(this);
  QStyleOptionFocusRect mark;
  mark.initFrom(this);
  mark.backgroundColor = palette().window().color();
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &mark, &p, this);
}

void SpinArrows::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    Q_EMIT arrowPressed(event->key() == Qt::Key_Up);
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace kx::wb
