#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "toolkit/form.h"

namespace kx {

// The elements of the control's face, in stacking order (first bottom-most).
enum class FaceId : uint8_t {
  cmdCancel,
  Frame1,
  txtNumSamples,
  txtRate,
  chkWaitForTrig,
  chkShowErrors,
  txtAIGain,
  frmTriggerParams,
  txtTrigLevel,
  frmTrigEdge,
  optFalling,
  optRising,
  frmTrigSource,
  optAIChannel,
  optPFI0,
  optDTrig,
  optATrig,
  lblTrigLevel,
  frmInputMode,
  optDIFF,
  optNRSE,
  optRSE,
  txtDevice,
  txtVoltage,
  txtChan,
  txtChanStr,
  Frame3,
  optWaveform,
  optPoint,
  Frame2,
  optInput,
  optOutput,
  lblNumSamples,
  lblRate,
  lblAIGain,
  spnDevice,
  spnChan,
  Label4,
  Label3,
  Label2,
  lblDevType,
  Label1,
  cmdAqSend,
  lblStatus,
  lblStat,
  None
};
inline constexpr size_t kFaceElementCount = static_cast<size_t>(FaceId::None);

// One row of the face's layout.
struct FaceLayoutRow {
  FaceId id;
  std::string_view name;
  tk::ElementKind kind;
  FaceId container;          // None: the face itself
  std::string_view content;  // caption or text
  tk::Rect rect;
  int32_t tab;
  bool hidden;
  int32_t value;  // check boxes and option buttons: 1 checked or selected; spin buttons: Value
  bool locked;
  bool bold;
  int32_t spinMin, spinMax;  // spin buttons only
};

extern const std::array<FaceLayoutRow, kFaceElementCount> kFaceLayout;

inline constexpr int32_t kFaceWidth = 4620;  // client area laid out
inline constexpr int32_t kFaceHeight = 4650;

// The face: a form built from the layout table, its elements reached by id.
class Face {
 public:
  Face();
  tk::Form& form() { return form_; }
  const tk::Form& form() const { return form_; }
  tk::Element& operator[](FaceId id) const { return *elements_[static_cast<size_t>(id)]; }

 private:
  tk::Form form_;
  std::array<tk::Element*, kFaceElementCount> elements_{};
};

}  // namespace kx
