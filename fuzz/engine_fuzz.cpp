// The engine's call sequence against the scripted driver. The input chooses the
// settings of one run (operation, board, channels, sizes, rate, trigger), the driver's
// failures (which call, with which status, after how many good ones) and the number of
// polls an acquisition or generation lasts, and, at every yield, what the user or the
// host does meanwhile: click Cancel or the acquire/send button, type a channel string,
// call a setter or Acquire, ask for a stop, or release the control.
//
// A run may end with an automation error (a fault that is no driver status), but
// however it ends: no acquisition or generation is left running on the board, no
// trigger armed or routed, and a
// control that still lives has its face restored (acquire/send button in front and
// enabled, settings frame enabled).

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "automation/error.h"
#include "board_state.h"
#include "core/analog_io.h"
#include "devices/records.h"
#include "fuzz_site.h"
#include "log/logging_driver.h"
#include "toolkit/user_input.h"

namespace {

using namespace kx;

constexpr std::array<std::string_view, 21> kFunctions = {
    "AI_VRead",           "AO_VWrite",         "DAQ_Config",        "DAQ_Start",
    "DAQ_Check",          "DAQ_Clear",         "DAQ_VScale",        "SCAN_Setup",
    "SCAN_Start",         "Select_Signal",     "WFM_Scale",         "WFM_Load",
    "WFM_Rate",           "WFM_Group_Control", "WFM_Check",         "DAQ_Rate",
    "WFM_ClockRate",      "SCAN_Demux",        "NIDAQErrorHandler", "Configure_HW_Analog_Trigger",
    "Get_DAQ_Device_Info"};

class EngineSite : public fuzz::FuzzSite {
 public:
  test::BoardState board;
  LoggingDriver logging{script, [this](std::string line) { board.see(line); }};
  Driver& driver() override { return logging; }
};

std::string ChannelString(fuzz::Bytes& in) {
  const uint32_t form = in.below(4);
  auto number = [&] { return std::to_string(static_cast<int>(in.below(24)) - 2); };
  if (form == 0) return number();
  if (form == 1) return number() + ":" + number();
  std::string s = number();
  for (uint32_t i = 0, n = 1 + in.below(4); i < n; ++i) s += "," + number();
  return s;
}

void Settings(AnalogIO& control, fuzz::Bytes& in) {
  control.SetActiveDevice(Variant(int32_t{1 + static_cast<int32_t>(in.below(2))}));
  control.SetShowErrors(Variant(int32_t(in.below(2))));
  control.SetIOType(Variant(int32_t(in.below(4) == 0 ? 0 : 1)));
  control.SetIOFunction(Variant(int32_t(in.below(2))));
  constexpr std::array<double, 6> kRates = {1000, 0, -1, 1e9, 2.5, 50000};
  control.SetRate(Variant(kRates[in.below(kRates.size())]));
  constexpr std::array<int32_t, 6> kSamples = {1, 0, -1, 8, 33, 2};
  control.SetNumSamples(Variant(kSamples[in.below(kSamples.size())]));
  control.SetNumIterations(Variant(int32_t(in.below(4))));
  control.SetWaitForTrigger(Variant(int32_t(in.below(3) == 0 ? 0 : 1)));
  control.SetTriggerType(Variant(int32_t(in.below(3))));
  control.SetTriggerSource(Variant(int32_t(in.below(2))));
  control.SetTriggerEdge(Variant(int32_t(in.below(3))));
  control.SetTriggerLevel(Variant(in.i16() / 100.0));
  control.faceForm().get("txtChanStr").setText(ChannelString(in));
}

// The first record's data: a scalar, an array of doubles, or an array of variants.
void Data(AnalogIO& control, fuzz::Bytes& in) {
  const std::shared_ptr<Collection> channels = control.Channels();
  if (channels->Count() == 0) return;
  auto record = ObjectAs<KestrixDAQChannel>(channels->At(1));
  if (!record) return;
  const uint32_t kind = in.below(3);
  const size_t n = in.below(40);
  if (kind == 0) {
    record->Data = Variant(in.i16() / 1000.0);
  } else if (kind == 1) {
    std::vector<double> items;
    for (size_t i = 0; i < n; ++i) items.push_back(in.i16() / 1000.0);
    record->Data = Variant(DoubleArray{static_cast<int32_t>(in.below(3)) - 1, std::move(items)});
  } else {
    VariantArray a{0, {}};
    for (size_t i = 0; i < n; ++i) {
      a.items.push_back(in.below(8) == 0 ? Variant("x") : Variant(in.i16() / 1000.0));
    }
    record->Data = Variant(std::move(a));
  }
}

void Failures(ScriptDriver& script, fuzz::Bytes& in) {
  for (uint32_t i = 0, n = in.below(4); i < n; ++i) {
    const std::string_view function = kFunctions[in.below(kFunctions.size())];
    const int16_t status = in.i16();
    const int32_t skip = static_cast<int32_t>(in.below(8));
    const uint32_t count = in.below(4);
    script.fail(std::string(function), status, skip,
                count == 0 ? std::nullopt : std::optional<int32_t>(count));
  }
  script.polls(1 + static_cast<int32_t>(in.below(6)));
}

// One thing the user or the host does while the run yields; its own failure is the
// host's to report, as a host would.
void During(std::shared_ptr<AnalogIO>& control, EngineSite& site, fuzz::Bytes& in) {
  if (!control) return;
  tk::Form& face = control->faceForm();
  try {
    switch (in.below(10)) {
      case 1:
        tk::ClickAt(face, face.get("cmdCancel"));
        break;
      case 2:
        tk::ClickAt(face, face.get("cmdAqSend"));
        break;
      case 3:
        control->Acquire();
        break;
      case 4:
        control->SetNumSamples(Variant(int32_t(in.below(5)) - 1));
        break;
      case 5:
        tk::Type(face, face.get("txtChanStr"), ChannelString(in));
        break;
      case 6:
        site.requestStop();
        break;
      case 7:
        control->SetChannelString(Variant(ChannelString(in)));
        break;
      case 8:
        control.reset();
        break;
      default:
        break;
    }
  } catch (const AutomationError&) {
  }
}

bool FaceRestored(AnalogIO& control) {
  tk::Form& face = control.faceForm();
  const tk::Element& send = face.get("cmdAqSend");
  return send.enabled() && face.get("Frame1").enabled() &&
         face.isInFront(send, face.get("cmdCancel"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Bytes in(data, size);
  EngineSite site;
  site.script.board(1, 25);
  site.script.board(2, 39);
  std::shared_ptr<AnalogIO> control = AnalogIO::Create(site);
  Settings(*control, in);
  control->SetChannelString(Variant(control->faceForm().get("txtChanStr").text()));
  Data(*control, in);
  Failures(site.script, in);
  // A run that never ends by itself (a generation the driver keeps playing while no
  // input is left to cancel it) is stopped as the user would, after enough yields.
  int yields = 0;
  site.onYield = [&] {
    if (++yields > 200) site.requestStop();
    During(control, site, in);
  };
  const std::weak_ptr<AnalogIO> alive = control;
  AnalogIO* running = control.get();
  try {
    if (in.below(2) == 0) {
      running->Acquire();
    } else {
      tk::ClickAt(running->faceForm(), running->faceForm().get("cmdAqSend"));
    }
  } catch (const AutomationError&) {
  }
  site.onYield = nullptr;
  if (site.board.acquiring() || site.board.generating() || site.board.triggerArmed()) {
    std::abort();
  }
  if (!alive.expired() && !FaceRestored(*alive.lock())) std::abort();
  control.reset();
  return 0;
}
