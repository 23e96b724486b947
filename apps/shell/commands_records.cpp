#include <array>
#include <string>
#include <vector>

#include "automation/collection.h"
#include "automation/text.h"
#include "host/late_bound.h"
#include "host/printed_forms.h"
#include "log/log_line.h"
#include "shell/commands.h"
#include "shell/script_values.h"

namespace kx::shell {

namespace {

constexpr std::array<std::string_view, 4> kChannelFields = {"Number", "Data", "AIGain", "DeltaT"};

// A record's index as written: a 1-based position, or a key in quotes.
Variant RecordIndex(const Word& w) {
  if (w.quoted()) return Variant(w.text);
  return Variant(ParseInteger(w));
}

// `channel POS|"KEY" FIELD` and `channel POS|"KEY" FIELD = VALUE`, on the records of the
// collection that the property holds.
Action RecordField(ShellState& s, Args a, std::string_view property, std::string_view usage) {
  if (!(a.size() == 2 || (a.size() == 4 && a[2].is("=")))) {
    throw SyntaxError("usage: " + std::string(usage));
  }
  const Variant index = RecordIndex(a[0]);
  const std::string field = a[1].text;
  const std::optional<Variant> value =
      a.size() == 4 ? std::optional(ParseValue(a[3])) : std::nullopt;
  return [&s, property, index, field, value] {
    const ObjectRef record = host::ItemOf(*host::GetObject(s.control(), property), index);
    if (!value) {
      s.out << host::PrintedForm(host::Get(*record, field)) << "\n";
    } else if (value->type() == VarType::Object) {
      host::PutRef(*record, field, *value);
    } else {
      host::Put(*record, field, *value);
    }
  };
}

Action Channel(ShellState& s, Args a) {
  return RecordField(s, a, "Channels", "channel POS|\"KEY\" FIELD [= VALUE]");
}

Action Device(ShellState& s, Args a) {
  return RecordField(s, a, "InstalledDevices", "device POS|\"KEY\" FIELD [= VALUE]");
}

// The fields of a record in interface order: the names of its property gets.
std::vector<std::string_view> FieldsOf(const Dispatch& record) {
  std::vector<std::string_view> fields;
  for (const MemberInfo& m : record.typeInfo().members) {
    if (m.kind == MemberKind::Get) fields.push_back(m.name);
  }
  return fields;
}

// `count N`, then per record its key and `Field=VALUE` for each field. The lines are
// built first, so that a failure prints only its error.
template <class Fields>
void List(ShellState& s, std::string_view property, Fields fields) {
  const ObjectRef collection = host::GetObject(s.control(), property);
  const auto keyed = std::dynamic_pointer_cast<Collection>(collection);
  const int32_t count = host::CountOf(*collection);
  std::vector<std::string> lines{"count " + std::to_string(count)};
  for (int32_t i = 1; i <= count; ++i) {
    const ObjectRef record = host::ItemOf(*collection, Variant(i));
    const std::optional<std::string> key = keyed ? keyed->KeyAt(i) : std::nullopt;
    std::string line = key ? QuoteText(*key) : "(no key)";
    for (std::string_view field : fields(*record)) {
      line.append(" ").append(field).append("=").append(
          host::PrintedForm(host::Get(*record, field)));
    }
    lines.push_back(std::move(line));
  }
  for (const std::string& line : lines) s.out << line << "\n";
}

Action Channels(ShellState& s, Args a) {
  ExpectArgs(a, 0, 0, "channels");
  return [&s] { List(s, "Channels", [](const Dispatch&) { return kChannelFields; }); };
}

Action Devices(ShellState& s, Args a) {
  ExpectArgs(a, 0, 0, "devices");
  return [&s] { List(s, "InstalledDevices", FieldsOf); };
}

const Command kCommands[] = {
    {"channel", Channel},
    {"device", Device},
    {"channels", Channels},
    {"devices", Devices},
};

}  // namespace

std::span<const Command> RecordCommands() { return kCommands; }

}  // namespace kx::shell
