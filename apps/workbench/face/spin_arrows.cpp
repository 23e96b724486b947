/*
 * Turns clicks on two stacked tool buttons, and the Up and Down keys, into one signal,
 * arrowPressed, and leaves acting on it to whoever is connected.
 */
#include "face/spin_arrows.h"

#include <QKeyEvent>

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

void SpinArrows::resizeEvent(QResizeEvent*) {
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  // The lower arrow takes the odd pixel: a height of 25 gives 12 above and 13 below.
  down_->setGeometry(0, half, width(), height() - half);
}

void SpinArrows::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    Q_EMIT arrowPressed(event->key() == Qt::Key_Up);
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace kx::wb
