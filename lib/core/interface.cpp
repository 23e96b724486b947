/*
 * Builds the member table through which hosts reach the control by identifier.
 * AnalogIOBindings::all() joins a few hand-written entries with a get and a put made from each
 * interface row of the property table, then puts them in slot order. Table() keeps the one result,
 * which Interface() describes and invoke() calls into. A property's get reads the control's
 * settings directly, while its put runs the row's setter, so host writes and document restores
 * obey the same rules. The events are described separately and have no bindings.
 */
#include <algorithm>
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

// The _AnalogIO interface in slot order: the methods and collections here, the
// properties from the property table. Late binding and the type information both read it.
struct AnalogIOBindings {
  static Bind get(int slot, std::string_view name, DispId id, int32_t help, std::string_view text,
                  VarType type, std::function<Variant(AnalogIO&)> read) {
    return Bind{{name, id, kGet, slot, help, text, type, 0},
                [read = std::move(read)](AnalogIO& c, Args) { return read(c); }};
  }
  // The setter receives the host's value unconverted, so conversion and the handling of bad values
  // stay with it. A put has no result, hence the empty Variant.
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
  // Channels is replaced by reference only. A value that holds no object raises ObjectRequired,
  // and an object that is not a Collection raises TypeMismatch, both before the control is
  // touched. A null reference is exempt from the class check and goes on to SetChannelsRef.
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

std::vector<Bind> AnalogIOBindings::all() {
  using VT = VarType;
  std::vector<Bind> members{
      get(1, "Channels", 0x40030014, 12, kChannelsHelp, VT::Object,
          [](AnalogIO& c) { return Variant(c.Channels()); }),
      putChannels(),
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
  };
  for (const PropertyRow& row : PropertyTable()) {
    // AIMode has identifier 0, so it gets no binding here, although a restore still runs its
    // setter.
    if (!row.inInterface()) continue;
    members.push_back(get(row.slot, row.name, row.id, row.helpContext, row.helpString, row.type,
                          [value = row.value](AnalogIO& c) { return value(c.settings_); }));
    // The put takes the slot after its get, so the table must leave that slot free: ActiveDevice
    // reads at 3 and writes at 4, and IOFunction starts at 5.
    members.push_back(
        put(row.slot + 1, row.name, row.id, row.helpContext, row.helpString, row.setter));
  }
  // The hand-written entries leave out slots 3 to 8 and end at 13. Sorting moves ActiveDevice,
  // IOFunction and IOType in before ShowAboutBox at 9, and leaves ChannelString at 14 after
  // InstalledDevices.
  std::stable_sort(members.begin(), members.end(),
                   [](const Bind& a, const Bind& b) { return a.info.slot < b.info.slot; });
  return members;
}

namespace {

// Built on the first call and kept until the program ends, so the references handed out stay valid
// and every control shares one table.
const DispatchTable<AnalogIO>& Table() {
  static const DispatchTable<AnalogIO> table(
      TypeInfo{"_AnalogIO", kAnalogIOInterfaceId, "", true, true, false, {}},
      AnalogIOBindings::all());
  return table;
}

}  // namespace

const TypeInfo& AnalogIO::Interface() { return Table().typeInfo(); }

// The identifiers 1 and 2 are the numbers ControlContext::fire passes for its two events, so the
// two places must change together.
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
