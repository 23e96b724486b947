#include "core/property_table.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/analog_io.h"

namespace kx {

namespace {

constexpr double kNoEnd = std::numeric_limits<double>::infinity();
// A rate a board can use; anything else becomes one sample a second.
constexpr Clamp kPositive{0.0, kNoEnd, 1.0, true};
// Counts of samples and repetitions.
constexpr Clamp kAtLeastOne{1.0, kNoEnd, 1.0};

// A setting that shows in one box whatever its value.
constexpr FaceBoxes One(FaceId box) { return {box, box}; }

}  // namespace

#define KX_VALUE(field) [](const ControlSettings& s) { return Variant(s.field); }

std::span<const PropertyRow> PropertyTable() {
  using VT = VarType;
  const Variant i2(int16_t{0});
  const Variant i4(int32_t{0});
  static const std::vector<PropertyRow> rows{
      {"ActiveDevice",
       "ActiveDevice",
       0x6803000E,
       3,
       2,
       "Returns/sets the active device for the control to work with.  Specify integers ranging "
       "from 1 to 16.",
       VT::I2,
       KX_VALUE(activeDevice),
       Variant(int16_t{1}),
       {},
       One(FaceId::txtDevice),
       1,
       &AnalogIO::SetActiveDevice},
      // Restored after the type, so that the face ends in the state the pair describes.
      {"IOFunction", "IOFunction", 0x6803000D, 5, 7,
       "Returns/sets the control function to perform.  Can be set to acquire (0) or send (1) "
       "data.",
       VT::I4, KX_VALUE(ioFunction), i4, kZeroOrOne, FaceBoxes{FaceId::optInput, FaceId::optOutput},
       3, &AnalogIO::SetIOFunction},
      // Documents have always held this entry as "IOTYpe".
      {"IOType", "IOTYpe", 0x6803000C, 7, 8,
       "Returns/sets the type of operation to perform.  Can be single point (0) or waveform (1).",
       VT::I4, KX_VALUE(ioType), i4, kZeroOrOne, FaceBoxes{FaceId::optPoint, FaceId::optWaveform},
       2, &AnalogIO::SetIOType},
      {"ChannelString",
       "ChannelString",
       0x6803000A,
       14,
       3,
       "Specifies the channels to be used for the acquire or send operation.  Specify  "
       "individual channels separated by commas, e.g. 1,4,7.  Specify a range of channels "
       "separating the start and stop channels by a colon, e.g. 1:3 for channels one to three.",
       VT::BStr,
       KX_VALUE(channelString),
       Variant("0"),
       {},
       One(FaceId::txtChanStr),
       4,
       &AnalogIO::SetChannelString},
      {"AIMode",
       "AIMode",
       0,
       0,
       0,
       "",
       VT::I2,
       KX_VALUE(aiMode),
       Variant(int16_t{1}),
       {},
       {},
       6,
       &AnalogIO::SetAIMode},
      {"ShowErrors", "ShowErrors", 0x68030008, 16, 16,
       "Specifies if NI-DAQ error dialogs are shown (1) or not shown (0) during data transfer "
       "operations.",
       VT::I2, KX_VALUE(showErrors), i2, kZeroOrOne, One(FaceId::chkShowErrors), 7,
       &AnalogIO::SetShowErrors},
      {"WaitForTrigger", "WaitForTrigger", 0x68030007, 18, 15,
       "Specifies if the control waits for an analog or digital trigger (1) or if an "
       "asyncronous acquisition (0)  is performed when the acquire command button is pressed.",
       VT::I2, KX_VALUE(waitForTrigger), i2, kZeroOrOne, One(FaceId::chkWaitForTrig), 8,
       &AnalogIO::SetWaitForTrigger},
      {"Rate", "Rate", 0x68030006, 20, 14,
       "The rate, specified in samples per second, at which analog-to-digital or "
       "digital-to-analog conversions take place.",
       VT::R8, KX_VALUE(rate), Variant(int16_t{10000}), kPositive, One(FaceId::txtRate), 9,
       &AnalogIO::SetRate},
      {"NumSamples", "NumSamples", 0x68030005, 22, 13,
       "The number of samples to obtain in a waveform acquisition.", VT::I4, KX_VALUE(numSamples),
       Variant(int16_t{100}), kAtLeastOne, One(FaceId::txtNumSamples), 10,
       &AnalogIO::SetNumSamples},
      {"NumIterations", "NumIterations", 0x68030004, 24, 17,
       "Specifies the number of times the waveform output is repeated.", VT::I4,
       KX_VALUE(numIterations), Variant(int16_t{1}), kAtLeastOne, One(FaceId::txtNumSamples), 11,
       &AnalogIO::SetNumIterations},
      {"TriggerType", "TriggerType", 0x68030003, 26, 21,
       "Sets the trigger type to digital or analog.", VT::I2, KX_VALUE(triggerType), i2, kZeroOrOne,
       FaceBoxes{FaceId::optDTrig, FaceId::optATrig}, 12, &AnalogIO::SetTriggerType},
      {"TriggerSource", "TriggerSource", 0x68030002, 28, 20,
       "Sets the source of the trigger signal to either PFI0 or the first analog input channel "
       "in the channel string.",
       VT::I4, KX_VALUE(triggerSource), i2, kZeroOrOne,
       FaceBoxes{FaceId::optPFI0, FaceId::optAIChannel}, 13, &AnalogIO::SetTriggerSource},
      {"TriggerEdge", "TriggerEdge", 0x68030001, 30, 18,
       "Sets the edge mode of the trigger signal to either rising or falling.", VT::I4,
       KX_VALUE(triggerEdge), i2, kZeroOrOne, FaceBoxes{FaceId::optRising, FaceId::optFalling}, 14,
       &AnalogIO::SetTriggerEdge},
      {"TriggerLevel",
       "TriggerLevel",
       0x68030000,
       32,
       19,
       "Sets the trigger level in volts.",
       VT::R8,
       KX_VALUE(triggerLevel),
       Variant(0.1),
       {},
       One(FaceId::txtTrigLevel),
       15,
       &AnalogIO::SetTriggerLevel},
  };
  return rows;
}

#undef KX_VALUE

const PropertyRow& Property(std::string_view name) {
  for (const PropertyRow& row : PropertyTable()) {
    if (row.name == name) return row;
  }
  throw std::logic_error("The control has no property " + std::string(name));
}

}  // namespace kx
