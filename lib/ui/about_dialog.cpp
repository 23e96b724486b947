#include "ui/about_dialog.h"

#include <array>
#include <string_view>

namespace kx {

namespace {

using K = tk::ElementKind;

constexpr std::string_view kCaption = "Kestrix Data Acquisition Control";
constexpr std::string_view kRightsHolder = "KestrixDAQ";
constexpr int32_t kWidth = 3840;  // client area
constexpr int32_t kHeight = 2295;

struct AboutRow {
  std::string_view name;
  K kind;
  bool inFrame;  // placed in Frame1 rather than on the dialog
  std::string_view caption;
  // Measured from the container: Image1 at left 120 inside Frame1 at left 60 lies 180 from the
  // dialog's edge.
  tk::Rect rect;
  int32_t tab;
};

// Bottom-most first; the frame comes before what it holds. The copyright line is empty
// until the load step writes it.
// clang-format off
constexpr std::array<AboutRow, 7> kAboutLayout = {{
    {"Frame1",       K::Frame,         false, "",                                  {60, 0, 3735, 855},     3},
    {"Image1",       K::Image,         true,  "",                                  {120, 240, 480, 480},   0},
    {"Label1",       K::Label,         true,  "Kestrix Data Acuqisition Control",  {840, 360, 2775, 255},  4},
    {"Command1",     K::CommandButton, false, "OK",                                {3000, 1920, 795, 315}, 0},
    {"lblCopyright", K::Label,         false, "",                                  {120, 1560, 3615, 195}, 5},
    {"Label3",       K::Label,         false, "Developed by the KestrixDAQ project", {120, 960, 3135, 195}, 2},
    {"Label2",       K::Label,         false, "Version:  1.0",                     {120, 1260, 1155, 195}, 1},
}};
// clang-format on

}  // namespace

std::string CopyrightLine(int currentYear) {
  std::string line = "Copyright (C) ";
  line.append(std::to_string(kFirstCopyrightYear));
  // With 2026 as first year, 2028 gives "2026-2028"; 2026 or an earlier year gives "2026" alone.
  if (currentYear > kFirstCopyrightYear) line.append("-").append(std::to_string(currentYear));
  return line.append(" ").append(kRightsHolder);
}

std::unique_ptr<tk::Form> LoadAboutDialog(int currentYear) {
  auto dialog = std::make_unique<tk::Form>("dlgAbout", std::string(kCaption), kWidth, kHeight);
  dialog->setFont(tk::Font{"MS Sans Serif", 8.25, 400, 0});
  tk::Element* frame = nullptr;
  for (const AboutRow& row : kAboutLayout) {
    tk::Element& e = dialog->add(std::string(row.name), row.kind, row.inFrame ? frame : nullptr);
    e.setCaption(std::string(row.caption));
    e.setRect(row.rect);
    e.setTabIndex(row.tab);
    // Later rows marked inFrame need this pointer; placed before the frame's row, they would land
    // on the dialog itself.
    if (row.kind == K::Frame) frame = &e;
  }
  dialog->get("lblCopyright").setCaption(CopyrightLine(currentYear));
  // The handler captures the heap-allocated form, not the local unique_ptr, so the reference stays
  // valid after ownership passes to the caller.
  tk::Form& form = *dialog;
  tk::Element& ok = form.get("Command1");
  ok.onClick = [&form] { form.setVisible(false); };
  form.setFocus(ok);
  return dialog;
}

void ShowAboutDialog(tk::ModalRunner& runner, int currentYear) {
  std::unique_ptr<tk::Form> dialog = LoadAboutDialog(currentYear);
  dialog->setVisible(true);
  // The form must outlive this call; it is destroyed on return, or if the runner throws.
  runner.runModal(*dialog);
}

}  // namespace kx
