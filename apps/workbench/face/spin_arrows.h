#pragma once

#include <QToolButton>
#include <QWidget>

namespace kx::wb {

// A spin button as the forms have it: an up and a down arrow stacked in a box taller
// than wide, with no text. It shows no value: the value lives in the form's model, and
// the arrows only say which one was pressed. Up and Down keys press the arrows too. With
// the focus it shows the style's focus mark round its arrows.
class SpinArrows : public QWidget {
  Q_OBJECT
 public:
  explicit SpinArrows(QWidget* parent = nullptr);
  QToolButton* upArrow() const { return up_; }
  QToolButton* downArrow() const { return down_; }
  // How far the arrows lie inside the box: room for the focus mark while it has the focus.
  int focusInset() const;
  static constexpr int kFocusInset = 2;

 Q_SIGNALS:
  void arrowPressed(bool up);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void placeArrows();
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace kx::wb
