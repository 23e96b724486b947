#include "core/property_table.h"

#include <limits>
#include <string>
#include <vector>

#include "core/analog_io.h"

namespace kx {

namespace {

// As an upper limit, infinity lets every number pass, so only the lower limit can reject one.
// Under kPositive a rate of 0.5 is kept while 0 becomes 1; under kAtLeastOne a count of 0 or -5
// becomes 1.
constexpr double kNoEnd = std::numeric_limits<double>::infinity();
// A rate a board can use; anything else becomes one sample a second.
constexpr Clamp kPositive{0.0, kNoEnd, 1.0, true};
// Counts of samples and repetitions.
constexpr Clamp kAtLeastOne{1.0, kNoEnd, 1.0};

// A setting that shows in one box whatever its value.
constexpr FaceBoxes One(FaceId box) { return {box, box}; }

}  // namespace

// Makes the function that reads one field out of the settings. The lambda captures nothing, which
// is what lets it convert to the plain function pointer a row stores.
#define KX_VALUE(field) [](const ControlSettings& s) { return Variant(s.field); }

std::span<const PropertyRow> PropertyTable() {
  using VT = VarType;
  const Variant i2(int16_t{0});
  const Variant i4(int32_t{0});
  static const std::vector<PropertyRow> rows{
      {.property = PropertyId::ActiveDevice,
       .name = "ActiveDevice",
       .savedName = "ActiveDevice",
       .id = 0x6803000E,
       .slot = 3,
       .helpContext = 2,
       .helpString =
           "Returns/sets the active device for the control to work with.  Specify integers ranging "
           "from 1 to 16.",
       .type = VT::I2,
       .value = KX_VALUE(activeDevice),
       .savedDefault = Variant(int16_t{1}),
       .face = One(FaceId::txtDevice),
       .restoreStep = 1,
       .setter = &AnalogIO::SetActiveDevice},
      // Restored after the type, so that the face ends in the state the pair describes.
      {.property = PropertyId::IOFunction,
       .name = "IOFunction",
       .savedName = "IOFunction",
       .id = 0x6803000D,
       .slot = 5,
       .helpContext = 7,
       .helpString =
           "Returns/sets the control function to perform.  Can be set to acquire (0) or send (1) "
           "data.",
       .type = VT::I4,
       .value = KX_VALUE(ioFunction),
       .savedDefault = i4,
       .clamp = kZeroOrOne,
       .face = FaceBoxes{FaceId::optInput, FaceId::optOutput},
       .restoreStep = 3,
       .setter = &AnalogIO::SetIOFunction},
      // Documents have always held this entry as "IOTYpe".
      {.property = PropertyId::IOType,
       .name = "IOType",
       .savedName = "IOTYpe",
       .id = 0x6803000C,
       .slot = 7,
       .helpContext = 8,
       .helpString = "Returns/sets the type of operation to perform.  Can be single point (0) or "
                     "waveform (1).",
       .type = VT::I4,
       .value = KX_VALUE(ioType),
       .savedDefault = i4,
       .clamp = kZeroOrOne,
       .face = FaceBoxes{FaceId::optPoint, FaceId::optWaveform},
       .restoreStep = 2,
       .setter = &AnalogIO::SetIOType},
      {.property = PropertyId::ChannelString,
       .name = "ChannelString",
       .savedName = "ChannelString",
       .id = 0x6803000A,
       .slot = 14,
       .helpContext = 3,
       .helpString =
           "Specifies the channels to be used for the acquire or send operation.  Specify  "
           "individual channels separated by commas, e.g. 1,4,7.  Specify a range of channels "
           "separating the start and stop channels by a colon, e.g. 1:3 for channels one to three.",
       .type = VT::BStr,
       .value = KX_VALUE(channelString),
       .savedDefault = Variant("0"),
       .face = One(FaceId::txtChanStr),
       .restoreStep = 4,
       .setter = &AnalogIO::SetChannelString},
      {.property = PropertyId::AIMode,
       .name = "AIMode",
       .savedName = "AIMode",
       .type = VT::I2,
       .value = KX_VALUE(aiMode),
       .savedDefault = Variant(int16_t{1}),
       .restoreStep = 6,
       .setter = &AnalogIO::SetAIMode},
      {.property = PropertyId::ShowErrors,
       .name = "ShowErrors",
       .savedName = "ShowErrors",
       .id = 0x68030008,
       .slot = 16,
       .helpContext = 16,
       .helpString =
           "Specifies if NI-DAQ error dialogs are shown (1) or not shown (0) during data transfer "
           "operations.",
       .type = VT::I2,
       .value = KX_VALUE(showErrors),
       .savedDefault = i2,
       .clamp = kZeroOrOne,
       .face = One(FaceId::chkShowErrors),
       .restoreStep = 7,
       .setter = &AnalogIO::SetShowErrors},
      {.property = PropertyId::WaitForTrigger,
       .name = "WaitForTrigger",
       .savedName = "WaitForTrigger",
       .id = 0x68030007,
       .slot = 18,
       .helpContext = 15,
       .helpString =
           "Specifies if the control waits for an analog or digital trigger (1) or if an "
           "asyncronous acquisition (0)  is performed when the acquire command button is pressed.",
       .type = VT::I2,
       .value = KX_VALUE(waitForTrigger),
       .savedDefault = i2,
       .clamp = kZeroOrOne,
       .face = One(FaceId::chkWaitForTrig),
       .restoreStep = 8,
       .setter = &AnalogIO::SetWaitForTrigger},
      {.property = PropertyId::Rate,
       .name = "Rate",
       .savedName = "Rate",
       .id = 0x68030006,
       .slot = 20,
       .helpContext = 14,
       .helpString = "The rate, specified in samples per second, at which analog-to-digital or "
                     "digital-to-analog conversions take place.",
       .type = VT::R8,
       .value = KX_VALUE(rate),
       .savedDefault = Variant(int16_t{10000}),
       .clamp = kPositive,
       .face = One(FaceId::txtRate),
       .restoreStep = 9,
       .setter = &AnalogIO::SetRate},
      {.property = PropertyId::NumSamples,
       .name = "NumSamples",
       .savedName = "NumSamples",
       .id = 0x68030005,
       .slot = 22,
       .helpContext = 13,
       .helpString = "The number of samples to obtain in a waveform acquisition.",
       .type = VT::I4,
       .value = KX_VALUE(numSamples),
       .savedDefault = Variant(int16_t{100}),
       .clamp = kAtLeastOne,
       .face = One(FaceId::txtNumSamples),
       .restoreStep = 10,
       .setter = &AnalogIO::SetNumSamples},
      {.property = PropertyId::NumIterations,
       .name = "NumIterations",
       .savedName = "NumIterations",
       .id = 0x68030004,
       .slot = 24,
       .helpContext = 17,
       .helpString = "Specifies the number of times the waveform output is repeated.",
       .type = VT::I4,
       .value = KX_VALUE(numIterations),
       .savedDefault = Variant(int16_t{1}),
       .clamp = kAtLeastOne,
       .face = One(FaceId::txtNumSamples),
       .restoreStep = 11,
       .setter = &AnalogIO::SetNumIterations},
      {.property = PropertyId::TriggerType,
       .name = "TriggerType",
       .savedName = "TriggerType",
       .id = 0x68030003,
       .slot = 26,
       .helpContext = 21,
       .helpString = "Sets the trigger type to digital or analog.",
       .type = VT::I2,
       .value = KX_VALUE(triggerType),
       .savedDefault = i2,
       .clamp = kZeroOrOne,
       .face = FaceBoxes{FaceId::optDTrig, FaceId::optATrig},
       .restoreStep = 12,
       .setter = &AnalogIO::SetTriggerType},
      {.property = PropertyId::TriggerSource,
       .name = "TriggerSource",
       .savedName = "TriggerSource",
       .id = 0x68030002,
       .slot = 28,
       .helpContext = 20,
       .helpString =
           "Sets the source of the trigger signal to either PFI0 or the first analog input channel "
           "in the channel string.",
       .type = VT::I4,
       .value = KX_VALUE(triggerSource),
       .savedDefault = i2,
       .clamp = kZeroOrOne,
       .face = FaceBoxes{FaceId::optPFI0, FaceId::optAIChannel},
       .restoreStep = 13,
       .setter = &AnalogIO::SetTriggerSource},
      {.property = PropertyId::TriggerEdge,
       .name = "TriggerEdge",
       .savedName = "TriggerEdge",
       .id = 0x68030001,
       .slot = 30,
       .helpContext = 18,
       .helpString = "Sets the edge mode of the trigger signal to either rising or falling.",
       .type = VT::I4,
       .value = KX_VALUE(triggerEdge),
       .savedDefault = i2,
       .clamp = kZeroOrOne,
       .face = FaceBoxes{FaceId::optRising, FaceId::optFalling},
       .restoreStep = 14,
       .setter = &AnalogIO::SetTriggerEdge},
      {.property = PropertyId::TriggerLevel,
       .name = "TriggerLevel",
       .savedName = "TriggerLevel",
       .id = 0x68030000,
       .slot = 32,
       .helpContext = 19,
       .helpString = "Sets the trigger level in volts.",
       .type = VT::R8,
       .value = KX_VALUE(triggerLevel),
       .savedDefault = Variant(0.1),
       .face = One(FaceId::txtTrigLevel),
       .restoreStep = 15,
       .setter = &AnalogIO::SetTriggerLevel},
  };
  return rows;
}

#undef KX_VALUE

}  // namespace kx
