#include "ui/face.h"

namespace kx {

namespace {

void ApplyContent(tk::Element& e, const FaceLayoutRow& row) {
  switch (row.kind) {
    case tk::ElementKind::TextBox:
      e.setText(std::string(row.content));
      break;
    case tk::ElementKind::SpinButton:
      e.setMin(row.spinMin);
      e.setMax(row.spinMax);
      e.setValue(row.value);
      break;
    case tk::ElementKind::CheckBox:
    case tk::ElementKind::OptionButton:
      e.setCaption(std::string(row.content));
      e.setValue(row.value);
      break;
    default:
      e.setCaption(std::string(row.content));
      break;
  }
}

}  // namespace

// The rows come bottom-most first and every frame before what it holds, so adding them
// in order gives the stacking of the layout. No handler is attached yet: the values set
// here raise nothing.
Face::Face() : form_("AnalogIO", "", kFaceWidth, kFaceHeight) {
  form_.setFont(tk::Font{"MS Sans Serif", 8.25, 400, 0});
  for (const FaceLayoutRow& row : kFaceLayout) {
    tk::Element* container =
        row.container == FaceId::None ? nullptr : elements_[static_cast<size_t>(row.container)];
    tk::Element& e = form_.add(std::string(row.name), row.kind, container);
    elements_[static_cast<size_t>(row.id)] = &e;
    e.setRect(row.rect);
    e.setTabIndex(row.tab);
    e.setVisible(!row.hidden);
    e.setLocked(row.locked);
    if (row.bold) {
      tk::Font bold = form_.font();
      bold.weight = 700;
      e.setFont(bold);
    }
    ApplyContent(e, row);
  }
}

}  // namespace kx
