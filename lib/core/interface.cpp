#include <string>

#include "automation/error.h"
#include "core/analog_io.h"
#include "core/identifiers.h"

namespace kx {

namespace {

using Args = std::span<const Variant>;
using Bind = Binding<AnalogIO>;

constexpr MemberKind kGet = MemberKind::Get;
constexpr MemberKind kPut = MemberKind::Put;
constexpr MemberKind kMethod = MemberKind::Method;

}  // namespace

// The _AnalogIO interface, member by member in slot order. This table is the one place
// where a member's name, DISPID, kind, help and behaviour meet; late binding and the
// type information both read it.
struct AnalogIOBindings {
  static Bind get(int slot, std::string_view name, DispId id, int32_t help, std::string_view text,
                  VarType type, std::function<Variant(AnalogIO&)> read) {
    return Bind{{name, id, kGet, slot, help, text, type, 0},
                [read = std::move(read)](AnalogIO& c, Args) { return read(c); }};
  }
  static Bind put(int slot, std::string_view name, DispId id, int32_t help, std::string_view text,
                  void (AnalogIO::*setter)(const Variant&)) {
    return Bind{{name, id, kPut, slot, help, text, VarType::Empty, 1},
                [setter](AnalogIO& c, Args a) {
                  (c.*setter)(a[0]);
                  return Variant();
                }};
  }
  static Bind method(int slot, std::string_view name, DispId id, int32_t help,
                     std::string_view text, VarType type, std::function<Variant(AnalogIO&)> run) {
    return Bind{{name, id, kMethod, slot, help, text, type, 0},
                [run = std::move(run)](AnalogIO& c, Args) { return run(c); }};
  }
  static Bind putChannels() {
    return Bind{
        {"Channels", 0x40030014, MemberKind::PutRef, 2, 12, kChannelsHelp, VarType::Empty, 1},
        [](AnalogIO& c, Args a) {
          const ObjectRef* ref = a[0].get<ObjectRef>();
          if (!ref) Raise(err::ObjectRequired);
          auto collection = ObjectAs<Collection>(a[0]);
          if (*ref && !collection) Raise(err::TypeMismatch, "Channels takes a Collection");
          c.SetChannelsRef(collection);
          return Variant();
        }};
  }

  static constexpr std::string_view kChannelsHelp =
      "A collection containing members of the channel class.  Use channel members to set or get "
      "information related to the particular channel.";

  static std::vector<Bind> all();
};

#define KX_PROPERTY(slot, Name, id, help, text, type, field)                            \
  get(slot, #Name, id, help, text, type, [](AnalogIO& c) { return Variant(c.field); }), \
      put(slot + 1, #Name, id, help, text, &AnalogIO::Set##Name)

std::vector<Bind> AnalogIOBindings::all() {
  using VT = VarType;
  return {
      get(1, "Channels", 0x40030014, 12, kChannelsHelp, VT::Object,
          [](AnalogIO& c) { return Variant(c.Channels()); }),
      putChannels(),
      KX_PROPERTY(3, ActiveDevice, 0x6803000E, 2,
                  "Returns/sets the active device for the control to work with.  Specify integers "
                  "ranging from 1 to 16.",
                  VT::I2, activeDevice_),
      KX_PROPERTY(5, IOFunction, 0x6803000D, 7,
                  "Returns/sets the control function to perform.  Can be set to acquire (0) or "
                  "send (1) data.",
                  VT::I4, ioFunction_),
      KX_PROPERTY(7, IOType, 0x6803000C, 8,
                  "Returns/sets the type of operation to perform.  Can be single point (0) or "
                  "waveform (1).",
                  VT::I4, ioType_),
      method(9, "ShowAboutBox", -552, 11, "Shows the about box for the control.", VT::Empty,
             [](AnalogIO& c) {
               c.ShowAboutBox();
               return Variant();
             }),
      method(10, "QueryDevices", 0x60030031, 9,
             "Queries the system for installed and configured data acquisition devices and "
             "populates the InstalledDevices collection.",
             VT::I4, [](AnalogIO& c) { return Variant(c.QueryDevices()); }),
      method(11, "Acquire", 0x60030033, 1,
             "Acquires data from the specified channels in the channel string.", VT::Empty,
             [](AnalogIO& c) { return c.Acquire(); }),
      method(12, "Send", 0x60030034, 10,
             "Sends data to the specified channels in the channel string.", VT::Empty,
             [](AnalogIO& c) { return c.Send(); }),
      get(13, "InstalledDevices", 0x6803000B, 6,
          "Contains a collection of the installed and configured data acquisition devices.  "
          "Members are of the Device class.",
          VT::Object, [](AnalogIO& c) { return Variant(c.InstalledDevices()); }),
      KX_PROPERTY(14, ChannelString, 0x6803000A, 3,
                  "Specifies the channels to be used for the acquire or send operation.  Specify  "
                  "individual channels separated by commas, e.g. 1,4,7.  Specify a range of "
                  "channels separating the start and stop channels by a colon, e.g. 1:3 for "
                  "channels one to three.",
                  VT::BStr, channelString_),
      KX_PROPERTY(16, ShowErrors, 0x68030008, 16,
                  "Specifies if NI-DAQ error dialogs are shown (1) or not shown (0) during data "
                  "transfer operations.",
                  VT::I2, showErrors_),
      KX_PROPERTY(18, WaitForTrigger, 0x68030007, 15,
                  "Specifies if the control waits for an analog or digital trigger (1) or if an "
                  "asyncronous acquisition (0)  is performed when the acquire command button is "
                  "pressed.",
                  VT::I2, waitForTrigger_),
      KX_PROPERTY(20, Rate, 0x68030006, 14,
                  "The rate, specified in samples per second, at which analog-to-digital or "
                  "digital-to-analog conversions take place.",
                  VT::R8, rate_),
      KX_PROPERTY(22, NumSamples, 0x68030005, 13,
                  "The number of samples to obtain in a waveform acquisition.", VT::I4,
                  numSamples_),
      KX_PROPERTY(24, NumIterations, 0x68030004, 17,
                  "Specifies the number of times the waveform output is repeated.", VT::I4,
                  numIterations_),
      KX_PROPERTY(26, TriggerType, 0x68030003, 21, "Sets the trigger type to digital or analog.",
                  VT::I2, triggerType_),
      KX_PROPERTY(28, TriggerSource, 0x68030002, 20,
                  "Sets the source of the trigger signal to either PFI0 or the first analog input "
                  "channel in the channel string.",
                  VT::I4, triggerSource_),
      KX_PROPERTY(30, TriggerEdge, 0x68030001, 18,
                  "Sets the edge mode of the trigger signal to either rising or falling.", VT::I4,
                  triggerEdge_),
      KX_PROPERTY(32, TriggerLevel, 0x68030000, 19, "Sets the trigger level in volts.", VT::R8,
                  triggerLevel_),
  };
}

#undef KX_PROPERTY

namespace {

const DispatchTable<AnalogIO>& Table() {
  static const DispatchTable<AnalogIO> table(
      TypeInfo{"_AnalogIO", kAnalogIOInterfaceId, "", true, true, false, {}},
      AnalogIOBindings::all());
  return table;
}

}  // namespace

const TypeInfo& AnalogIO::Interface() { return Table().typeInfo(); }

const TypeInfo& AnalogIO::EventInterface() {
  static const TypeInfo events{
      "__AnalogIO",
      kAnalogIOEventsId,
      "",
      true,
      false,
      true,
      {
          {"DataAcquired", 1, kMethod, 0, 4,
           "This event is raised after all data for the operation has been acquired.",
           VarType::Empty, 0},
          {"DataSent", 2, kMethod, 0, 5,
           "This event is raised after all data for the operation has beens sent.", VarType::Empty,
           0},
      }};
  return events;
}

Variant AnalogIO::invoke(DispId id, MemberKind kind, std::span<const Variant> args) {
  return Table().invoke(*this, id, kind, args);
}

}  // namespace kx
