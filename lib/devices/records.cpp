/*
 * Exposes the device and channel records to automation callers through dispatch tables. Each
 * record class has a list of fields; a bindings function walks the list and makes a getter and the
 * setters for each row, and a table built once from them answers Interface() and invoke(). A row's
 * position gives both its identifier and its slots, so moving or inserting a row renumbers those
 * after it. Device fields are typed and convert what is put into them, while channel fields are
 * Variants and keep it unconverted.
 */
#include "devices/records.h"

#include <array>
#include <variant>
#include <vector>

#include "automation/convert.h"
#include "automation/locale.h"
#include "devices/record_identifiers.h"

namespace kx {

namespace {

// Both classes count their identifiers up from here. The same number therefore means a different
// field in each, which works because each class has its own table.
constexpr DispId kFirstFieldId = 0x40030000;
constexpr int32_t kDeviceHelpContext = 22;
constexpr int32_t kChannelHelpContext = 23;

// Records belong to no site, so a value written to one of their fields is read in the
// invariant number format rather than in some user's locale.
const Locale& RecordLocale() {
  static const Locale c = Locale::C();
  return c;
}

// The result type stays Empty for puts, and for channel fields, whose Variants have no fixed type
// to announce.
MemberInfo Field(std::string_view name, DispId id, MemberKind kind, int slot, int32_t helpContext,
                 std::string_view help, VarType result = VarType::Empty) {
  return MemberInfo{.name = name,
                    .id = id,
                    .kind = kind,
                    .slot = slot,
                    .helpContext = helpContext,
                    .helpString = help,
                    .result = result};
}

// A record interface: dual, shown in object browsers, without a help string of its own.
TypeInfo RecordInterface(std::string_view name, Guid id) {
  return TypeInfo{.name = name,
                  .id = id,
                  .helpString = {},
                  .hidden = false,
                  .dual = true,
                  .source = false,
                  .members = {}};
}

// ---- KestrixDAQDevice -------------------------------------------------------------

// A device field: its name, its help text and where it lives. The member pointer's type
// decides the variant type of the get and the conversion of the put.
using DeviceMember = std::variant<int16_t KestrixDAQDevice::*, int32_t KestrixDAQDevice::*,
                                  std::string KestrixDAQDevice::*, VBool KestrixDAQDevice::*>;

struct DeviceField {
  std::string_view name;
  std::string_view help;
  DeviceMember member;
};

using D = KestrixDAQDevice;

// In interface order: a field's position gives its dispatch identifier.
const std::array<DeviceField, 17> kDeviceFields = {{
    {"Number", "The number assigned to the device by the configuration utility.", &D::Number},
    {"DevType", "The name of the device, e.g. DAQCard-500.", &D::DevType},
    {"DevTypeCode", "The National Instruments device type code.", &D::DevTypeCode},
    {"NumAIChannels", "The number of analog input channels that the device supports.",
     &D::NumAIChannels},
    {"SupportsDIFFAI", "True if the device supports differential analog input.",
     &D::SupportsDIFFAI},
    {"SupportsNRSEAI", "True if the device supports non-referenced single ended analog input.",
     &D::SupportsNRSEAI},
    {"SupportsRSEAI", "True if the device supports referenced single ended analog input.",
     &D::SupportsRSEAI},
    {"AIMode", "", &D::AIMode},
    {"AllowedAIGains", "Specifies the allowed gain values for the device.", &D::AllowedAIGains},
    {"ChannelString", "The channel string for the device.", &D::ChannelString},
    {"InputResolution", "The number of bits of resolution for the analog to digital converter.",
     &D::InputResolution},
    {"SupportsAO", "True if the device supports analog output operations.", &D::SupportsAO},
    {"NumAOChannels", "The number of analog output channels.", &D::NumAOChannels},
    {"OutputResolution", "The number of bits of resolution for the digital to analog converter.",
     &D::OutputResolution},
    {"HasDigTrig", "True if the device supports digital triggers.", &D::HasDigTrig},
    {"HasAnalogTrig", "True if the device supports analog triggers.", &D::HasAnalogTrig},
    {"Supported", "True if the device is supported by the control.", &D::Supported},
}};

// Overload resolution on the member pointer's type picks the variant type; the pointer's value is
// not used. A type added to DeviceMember needs an overload here and one of Store, or the visits
// below do not compile.
VarType FieldType(int16_t D::*) { return VarType::I2; }
VarType FieldType(int32_t D::*) { return VarType::I4; }
VarType FieldType(std::string D::*) { return VarType::BStr; }
VarType FieldType(VBool D::*) { return VarType::Bool; }

// The conversion runs before the assignment, so one that throws leaves the field as it was.
void Store(D& self, int16_t D::*m, const Variant& v) { self.*m = ToI2(v, RecordLocale()); }
void Store(D& self, int32_t D::*m, const Variant& v) { self.*m = ToI4(v, RecordLocale()); }
void Store(D& self, std::string D::*m, const Variant& v) { self.*m = ToText(v, RecordLocale()); }
void Store(D& self, VBool D::*m, const Variant& v) { self.*m = ToBool(v, RecordLocale()); }

std::vector<Binding<D>> DeviceBindings() {
  std::vector<Binding<D>> bindings;
  for (size_t i = 0; i < kDeviceFields.size(); ++i) {
    const DeviceField& f = kDeviceFields[i];
    // Number gets 0x40030000, DevType 0x40030001, and so on up to Supported, at index 16, with
    // 0x40030010.
    const DispId id = kFirstFieldId + static_cast<DispId>(i);
    // Two slots a field, counted from 1: Number has 1 for the get and 2 for the put, DevType 3 and
    // 4, Supported 33 and 34.
    const int slot = static_cast<int>(2 * i) + 1;
    const VarType type = std::visit([](auto m) { return FieldType(m); }, f.member);
    // A member pointer names a field and not an object, so the captured copy serves every record;
    // self supplies the record at each call.
    const DeviceMember member = f.member;
    bindings.push_back({Field(f.name, id, MemberKind::Get, slot, kDeviceHelpContext, f.help, type),
                        [member](D& self, std::span<const Variant>) {
                          // The Variant is built from the field's own C++ type, which has to agree
                          // with the type that FieldType announced for it.
                          return std::visit([&](auto m) { return Variant(self.*m); }, member);
                        }});
    bindings.push_back({Field(f.name, id, MemberKind::Put, slot + 1, kDeviceHelpContext, f.help),
                        [member](D& self, std::span<const Variant> args) {
                          std::visit([&](auto m) { Store(self, m, args[0]); }, member);
                          return Variant();
                        }});
  }
  return bindings;
}

const DispatchTable<D>& DeviceTable() {
  // Built on the first call and kept until the program ends, so the references handed out by
  // Interface() stay valid.
  static const DispatchTable<D> table(RecordInterface("_KestrixDAQDevice", kDeviceInterfaceId),
                                      DeviceBindings());
  return table;
}

// ---- KestrixDAQChannel ------------------------------------------------------------

using C = KestrixDAQChannel;

// All channel fields are Variants, so one kind of member pointer is enough and neither a visit nor
// a typed Store is needed.
struct ChannelField {
  std::string_view name;
  std::string_view help;
  Variant C::*member;
};

// Order matters here as it does for the device fields: Data is second and so has identifier
// 0x40030001.
const std::array<ChannelField, 4> kChannelFields = {{
    {"Number", "The actual channel number that the object refers to.", &C::Number},
    {"Data",
     "Stores data related to the data transfer operation. The value is a scalar for single point "
     "operations and an array for waveform operations.",
     &C::Data},
    {"AIGain", "The analog input gain for the channel.", &C::AIGain},
    {"DeltaT",
     "For waveform input operations, this value represents the actual time difference in seconds "
     "between analog to digital conversions.",
     &C::DeltaT},
}};

std::vector<Binding<C>> ChannelBindings() {
  std::vector<Binding<C>> bindings;
  for (size_t i = 0; i < kChannelFields.size(); ++i) {
    const ChannelField& f = kChannelFields[i];
    const DispId id = kFirstFieldId + static_cast<DispId>(i);
    // Three slots a field, since a channel field also takes a put by reference: Number has 1 to 3,
    // Data 4 to 6, DeltaT 10 to 12.
    const int slot = static_cast<int>(3 * i) + 1;
    Variant C::*m = f.member;
    bindings.push_back({Field(f.name, id, MemberKind::Get, slot, kChannelHelpContext, f.help),
                        [m](C& self, std::span<const Variant>) { return self.*m; }});
    // A plain put stores whatever variant it is given, without conversion or a check of its type.
    bindings.push_back({Field(f.name, id, MemberKind::Put, slot + 1, kChannelHelpContext, f.help),
                        [m](C& self, std::span<const Variant> args) {
                          self.*m = args[0];
                          return Variant();
                        }});
    bindings.push_back(
        {Field(f.name, id, MemberKind::PutRef, slot + 2, kChannelHelpContext, f.help),
         [m](C& self, std::span<const Variant> args) {
           // Tested before the store, so a refused value leaves the field unchanged.
           if (args[0].type() != VarType::Object) Raise(err::ObjectRequired);
           self.*m = args[0];
           return Variant();
         }});
  }
  return bindings;
}

const DispatchTable<C>& ChannelTable() {
  static const DispatchTable<C> table(RecordInterface("_KestrixDAQChannel", kChannelInterfaceId),
                                      ChannelBindings());
  return table;
}

}  // namespace

const TypeInfo& KestrixDAQDevice::Interface() { return DeviceTable().typeInfo(); }

// The table is shared by all device records; passing *this tells the binding which one to read or
// write.
Variant KestrixDAQDevice::invoke(DispId id, MemberKind kind, std::span<const Variant> args) {
  return DeviceTable().invoke(*this, id, kind, args);
}

const TypeInfo& KestrixDAQChannel::Interface() { return ChannelTable().typeInfo(); }

Variant KestrixDAQChannel::invoke(DispId id, MemberKind kind, std::span<const Variant> args) {
  return ChannelTable().invoke(*this, id, kind, args);
}

}  // namespace kx
