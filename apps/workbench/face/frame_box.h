#pragma once

#include <QGroupBox>

namespace kx::wb {

// A frame as the forms draw it: an etched line round the frame, its top line through the
// middle of the title, the title on a gap in the line. The elements inside are laid out
// for this line; the style's own group box draws its line lower, through the first row.
class FrameBox : public QGroupBox {
  Q_OBJECT
 public:
  using QGroupBox::QGroupBox;
  // Where the top line lies, in pixels from the frame's top.
  int lineY() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace kx::wb
