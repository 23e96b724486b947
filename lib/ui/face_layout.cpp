#include "ui/face.h"

namespace kx {

namespace {
using K = tk::ElementKind;
}  // namespace

// One row per element, bottom-most first: a frame comes before what it holds, and
// cmdAqSend comes after cmdCancel so that it lies in front of it.
// clang-format off
const std::array<FaceLayoutRow, kFaceElementCount> kFaceLayout = {{
    // id, name, kind, container, caption or text, {left, top, width, height}, tab, hidden,
    // value (checked, selected, or the spin value), locked, bold, spin min, spin max
    {FaceId::cmdCancel,        "cmdCancel",        K::CommandButton, FaceId::None,             "Cancel",                           {120, 4140, 735, 315},   44, false, 0, false, false, 0, 0},
    {FaceId::Frame1,           "Frame1",           K::Frame,         FaceId::None,             "Kestrix Data Acquisition Control", {60, 60, 4515, 3915},    1,  false, 0, false, false, 0, 0},
    {FaceId::txtNumSamples,    "txtNumSamples",    K::TextBox,       FaceId::Frame1,           "",                                 {3180, 1860, 1095, 315}, 35, true,  0, false, false, 0, 0},
    {FaceId::txtRate,          "txtRate",          K::TextBox,       FaceId::Frame1,           "",                                 {2160, 1860, 1035, 315}, 34, true,  0, false, false, 0, 0},
    {FaceId::chkWaitForTrig,   "chkWaitForTrig",   K::CheckBox,      FaceId::Frame1,           "Wait for trigger",                 {2520, 2280, 1335, 255}, 31, true,  0, false, false, 0, 0},
    {FaceId::chkShowErrors,    "chkShowErrors",    K::CheckBox,      FaceId::Frame1,           "Show error messages",              {180, 2280, 1815, 195},  30, false, 1, false, false, 0, 0},
    {FaceId::txtAIGain,        "txtAIGain",        K::TextBox,       FaceId::Frame1,           "",                                 {1500, 1860, 675, 315},  29, false, 0, false, false, 0, 0},
    {FaceId::frmTriggerParams, "frmTriggerParams", K::Frame,         FaceId::Frame1,           "Trigger Parameters",               {180, 2520, 4155, 1275}, 24, true,  0, false, false, 0, 0},
    {FaceId::txtTrigLevel,     "txtTrigLevel",     K::TextBox,       FaceId::frmTriggerParams, "",                                 {3180, 840, 675, 285},   41, false, 0, false, false, 0, 0},
    {FaceId::frmTrigEdge,      "frmTrigEdge",      K::Frame,         FaceId::frmTriggerParams, "Edge",                             {1020, 660, 1995, 495},  39, false, 0, false, false, 0, 0},
    {FaceId::optFalling,       "optFalling",       K::OptionButton,  FaceId::frmTrigEdge,      "Falling",                          {960, 240, 855, 195},    43, false, 0, false, false, 0, 0},
    {FaceId::optRising,        "optRising",        K::OptionButton,  FaceId::frmTrigEdge,      "Rising",                           {60, 240, 735, 195},     42, false, 1, false, false, 0, 0},
    {FaceId::frmTrigSource,    "frmTrigSource",    K::Frame,         FaceId::frmTriggerParams, "Source",                           {1020, 180, 1995, 435},  36, false, 0, false, false, 0, 0},
    {FaceId::optAIChannel,     "optAIChannel",     K::OptionButton,  FaceId::frmTrigSource,    "Channel 16",                       {780, 180, 1155, 195},   38, false, 0, false, false, 0, 0},
    {FaceId::optPFI0,          "optPFI0",          K::OptionButton,  FaceId::frmTrigSource,    "PFI0",                             {60, 180, 675, 195},     37, false, 1, false, false, 0, 0},
    {FaceId::optDTrig,         "optDTrig",         K::OptionButton,  FaceId::frmTriggerParams, "Digital",                          {120, 240, 795, 255},    28, false, 1, false, false, 0, 0},
    {FaceId::optATrig,         "optATrig",         K::OptionButton,  FaceId::frmTriggerParams, "Analog",                           {120, 540, 915, 255},    27, true,  0, false, false, 0, 0},
    {FaceId::lblTrigLevel,     "lblTrigLevel",     K::Label,         FaceId::frmTriggerParams, "Level:",                           {3180, 600, 555, 195},   40, false, 0, false, false, 0, 0},
    {FaceId::frmInputMode,     "frmInputMode",     K::Frame,         FaceId::Frame1,           "Input Mode",                       {2400, 2580, 1695, 915}, 19, true,  0, false, false, 0, 0},
    {FaceId::optDIFF,          "optDIFF",          K::OptionButton,  FaceId::frmInputMode,     "DIFF",                             {960, 240, 675, 255},    22, false, 0, false, false, 0, 0},
    {FaceId::optNRSE,          "optNRSE",          K::OptionButton,  FaceId::frmInputMode,     "NRSE",                             {120, 540, 795, 255},    21, false, 0, false, false, 0, 0},
    {FaceId::optRSE,           "optRSE",           K::OptionButton,  FaceId::frmInputMode,     "RSE",                              {120, 240, 675, 255},    20, false, 1, false, false, 0, 0},
    {FaceId::txtDevice,        "txtDevice",        K::TextBox,       FaceId::Frame1,           "",                                 {1020, 840, 375, 315},   18, false, 0, true,  false, 0, 0},
    {FaceId::txtVoltage,       "txtVoltage",       K::TextBox,       FaceId::Frame1,           "",                                 {840, 1860, 675, 310},   16, false, 0, false, false, 0, 0},
    {FaceId::txtChan,          "txtChan",          K::TextBox,       FaceId::Frame1,           "",                                 {420, 1860, 435, 310},   14, false, 0, true,  false, 0, 0},
    {FaceId::txtChanStr,       "txtChanStr",       K::TextBox,       FaceId::Frame1,           "",                                 {1320, 1260, 2955, 285}, 11, false, 0, false, false, 0, 0},
    {FaceId::Frame3,           "Frame3",           K::Frame,         FaceId::Frame1,           "Input Output Type",                {120, 240, 2415, 495},   7,  false, 0, false, false, 0, 0},
    {FaceId::optWaveform,      "optWaveform",      K::OptionButton,  FaceId::Frame3,           "Waveform",                         {1320, 240, 1035, 195},  9,  false, 0, false, false, 0, 0},
    {FaceId::optPoint,         "optPoint",         K::OptionButton,  FaceId::Frame3,           "Single Point",                     {60, 240, 1155, 195},    8,  false, 1, false, false, 0, 0},
    {FaceId::Frame2,           "Frame2",           K::Frame,         FaceId::Frame1,           "Function",                         {2580, 240, 1695, 495},  4,  false, 0, false, false, 0, 0},
    {FaceId::optInput,         "optInput",         K::OptionButton,  FaceId::Frame2,           "Input",                            {60, 240, 675, 195},     6,  false, 1, false, false, 0, 0},
    {FaceId::optOutput,        "optOutput",        K::OptionButton,  FaceId::Frame2,           "Output",                           {840, 240, 795, 195},    5,  false, 0, false, false, 0, 0},
    {FaceId::lblNumSamples,    "lblNumSamples",    K::Label,         FaceId::Frame1,           "Num. Samples",                     {3240, 1620, 1035, 195}, 33, true,  0, false, false, 0, 0},
    {FaceId::lblRate,          "lblRate",          K::Label,         FaceId::Frame1,           "Rate",                             {2220, 1620, 615, 195},  32, true,  0, false, false, 0, 0},
    {FaceId::lblAIGain,        "lblAIGain",        K::Label,         FaceId::Frame1,           "Gain",                             {1560, 1620, 375, 195},  23, false, 0, false, false, 0, 0},
    {FaceId::spnDevice,        "spnDevice",        K::SpinButton,    FaceId::Frame1,           "",                                 {780, 840, 255, 315},    17, false, 1, false, false, 1, 1},
    {FaceId::spnChan,          "spnChan",          K::SpinButton,    FaceId::Frame1,           "",                                 {180, 1860, 255, 315},   15, false, 1, false, false, 1, 24},
    {FaceId::Label4,           "Label4",           K::Label,         FaceId::Frame1,           "Voltage",                          {900, 1620, 615, 195},   13, false, 0, false, false, 0, 0},
    {FaceId::Label3,           "Label3",           K::Label,         FaceId::Frame1,           "Channel",                          {180, 1620, 615, 195},   12, false, 0, false, false, 0, 0},
    {FaceId::Label2,           "Label2",           K::Label,         FaceId::Frame1,           "Channel String:",                  {180, 1320, 1155, 255},  10, false, 0, false, false, 0, 0},
    {FaceId::lblDevType,       "lblDevType",       K::Label,         FaceId::Frame1,           "",                                 {1500, 900, 2715, 255},  3,  false, 0, false, false, 0, 0},
    {FaceId::Label1,           "Label1",           K::Label,         FaceId::Frame1,           "Device:",                          {180, 900, 555, 255},    2,  false, 0, false, false, 0, 0},
    {FaceId::cmdAqSend,        "cmdAqSend",        K::CommandButton, FaceId::None,             "Acquire",                          {120, 4140, 735, 315},   0,  false, 0, false, false, 0, 0},
    {FaceId::lblStatus,        "lblStatus",        K::Label,         FaceId::None,             "",                                 {1620, 4080, 2895, 435}, 26, false, 0, false, false, 0, 0},
    {FaceId::lblStat,          "lblStat",          K::Label,         FaceId::None,             "Status:",                          {900, 4020, 615, 195},   25, false, 0, false, true,  0, 0},
}};
// clang-format on

}  // namespace kx
