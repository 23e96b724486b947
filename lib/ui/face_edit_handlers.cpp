#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "automation/convert.h"
#include "automation/run_step.h"
#include "ui/face_binding.h"

namespace kx {

// The editable boxes and the channel spin button. The boxes commit only what the user
// typed: the text that the control itself wrote into a box (a setter, the parser, a
// restore, an acquisition) is the setting already, and leaving a box unedited, or
// showing a channel, must not store that text back, rounded or out of range, over the
// setting it came from. The toolkit keeps the one mark of a user's edit (userEdited).
void FaceBinding::wireEdits() {
  Face& f = face_;
  f[FaceId::spnChan].onChange = [this] { onChannelSpin(); };
  f[FaceId::txtAIGain].onValidate = [this] { onGainValidate(); };
  f[FaceId::txtChanStr].onValidate = [this] { onChannelStringValidate(); };
  f[FaceId::txtNumSamples].onValidate = [this] { onSampleCountValidate(); };
  f[FaceId::txtRate].onValidate = [this] { onRateValidate(); };
  f[FaceId::txtTrigLevel].onValidate = [this] { onTriggerLevelValidate(); };
  f[FaceId::txtVoltage].onChange = [this] { onVoltageChange(); };
}

// By position, as the spin button counts, not by the key of the channel's text: a
// channel written as 07 or +7 is keyed so and shown as 7.
std::shared_ptr<KestrixDAQChannel> FaceBinding::shownChannel() {
  return owner_.channels().at(face_[FaceId::spnChan].value());
}

// A refused focus (the button hidden or disabled) leaves the focus where it is.
void FaceBinding::onChannelSpin() {
  if (auto channel = shownChannel()) showChannel(*channel);
  face_.form().setFocus(face_[FaceId::cmdAqSend]);
}

// A gain that does not convert, or that cannot be checked because no board is active,
// becomes 1, the gain every board allows; the box then shows the gain stored.
void FaceBinding::onGainValidate() {
  tk::Element& box = face_[FaceId::txtAIGain];
  if (!box.takeUserEdit()) return;
  const Locale& locale = owner_.locale();
  const std::optional<int16_t> typed = TryI2(Variant(box.text()), locale);
  int16_t gain = 1;
  if (typed) RunStep([&] { gain = CheckGain(owner_.activeRecord().get(), *typed); });
  if (!typed || gain != *typed) box.setText(ToText(Variant(gain), locale));
  if (auto channel = shownChannel()) channel->AIGain = Variant(gain);
}

// Written directly: the host hears of it only when an operation or a setter runs.
void FaceBinding::onChannelStringValidate() {
  tk::Element& box = face_[FaceId::txtChanStr];
  if (!box.takeUserEdit()) return;
  owner_.applyChannelString(box.text());
}

// The four stores below check no range and leave the box as typed: after a failed
// conversion the box shows the text while the setting holds the fallback.
void FaceBinding::onSampleCountValidate() {
  tk::Element& box = face_[FaceId::txtNumSamples];
  if (!box.takeUserEdit()) return;
  const std::optional<int32_t> count = TryI4(Variant(box.text()), owner_.locale());
  ControlSettings& s = owner_.settings();
  if (s.ioFunction == 1) {
    s.numIterations = count.value_or(1);
  } else {
    s.numSamples = count.value_or(0);
  }
}

void FaceBinding::onRateValidate() {
  tk::Element& box = face_[FaceId::txtRate];
  if (!box.takeUserEdit()) return;
  owner_.settings().rate = TryR8(Variant(box.text()), owner_.locale()).value_or(0.0);
}

void FaceBinding::onTriggerLevelValidate() {
  tk::Element& box = face_[FaceId::txtTrigLevel];
  if (!box.takeUserEdit()) return;
  owner_.settings().triggerLevel = TryR8(Variant(box.text()), owner_.locale()).value_or(0.0);
}

// Stores on every keystroke. A text on its way to a number (empty, a lone separator or
// sign) does not convert and stores nothing.
void FaceBinding::onVoltageChange() {
  tk::Element& box = face_[FaceId::txtVoltage];
  if (!box.userEdited()) return;
  const std::optional<double> volts = TryR8(Variant(box.text()), owner_.locale());
  if (!volts) return;
  if (auto channel = shownChannel()) channel->Data = Variant(*volts);
}

}  // namespace kx
