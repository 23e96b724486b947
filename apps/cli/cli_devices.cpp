#include <nlohmann/json.hpp>

#include "automation/convert.h"
#include "cli/cli_commands.h"
#include "cli/cli_table.h"
#include "devices/allowed_gains.h"
#include "host/exit_status.h"
#include "host/late_bound.h"

namespace kx::cli {

namespace {

// One installed board as its device record tells it.
struct Board {
  int32_t number = 0;
  std::string name;
  int32_t typeCode = 0;
  int32_t aiChannels = 0;
  int32_t aoChannels = 0;
  std::vector<std::string> inputModes;
  std::vector<int16_t> gains;
  int32_t inputResolution = 0;
  int32_t outputResolution = 0;
  std::vector<std::string> triggers;
  bool supported = false;
};

int32_t Whole(Dispatch& record, std::string_view field) {
  return ToI4(host::Get(record, field), Locale::C());
}

bool Flag(Dispatch& record, std::string_view field) {
  return ToBool(host::Get(record, field), Locale::C()).value != kFalse;
}

// Keeps the names whose flag is set, in the order listed: with DIFF and NRSE supported but not
// RSE, the result is DIFF, NRSE. With no flag set the list is empty, and PrintTable chooses the
// mark to show for that.
std::vector<std::string> Named(
    Dispatch& record, std::initializer_list<std::pair<std::string_view, const char*>> flags) {
  std::vector<std::string> names;
  for (const auto& [field, name] : flags) {
    if (Flag(record, field)) names.emplace_back(name);
  }
  return names;
}

Board BoardOf(Dispatch& record) {
  Board b;
  b.number = Whole(record, "Number");
  b.name = ToText(host::Get(record, "DevType"), Locale::C());
  b.typeCode = Whole(record, "DevTypeCode");
  b.aiChannels = Whole(record, "NumAIChannels");
  b.aoChannels = Whole(record, "NumAOChannels");
  b.inputModes = Named(
      record, {{"SupportsDIFFAI", "DIFF"}, {"SupportsRSEAI", "RSE"}, {"SupportsNRSEAI", "NRSE"}});
  const std::span<const int16_t> gains =
      AllowedGains(ToI2(host::Get(record, "AllowedAIGains"), Locale::C()));
  if (b.aiChannels > 0) b.gains.assign(gains.begin(), gains.end());
  b.inputResolution = Whole(record, "InputResolution");
  b.outputResolution = Whole(record, "OutputResolution");
  b.triggers = Named(record, {{"HasDigTrig", "digital"}, {"HasAnalogTrig", "analog"}});
  b.supported = Flag(record, "Supported");
  return b;
}

std::vector<Board> Boards(AnalogIO& control) {
  const ObjectRef devices = host::GetObject(control, "InstalledDevices");
  std::vector<Board> boards;
  const int32_t count = host::CountOf(*devices);
  for (int32_t i = 1; i <= count; ++i)
    boards.push_back(BoardOf(*host::ItemOf(*devices, Variant(i))));
  return boards;
}

// The items "1", "10" and "100" give "1,10,100". An empty list gives the caller's mark, so that
// the table cell is not blank.
std::string Joined(const std::vector<std::string>& items, const char* none) {
  if (items.empty()) return none;
  std::string text;
  for (const std::string& s : items) text += (text.empty() ? "" : ",") + s;
  return text;
}

std::vector<std::string> GainTexts(const std::vector<int16_t>& gains) {
  std::vector<std::string> texts;
  for (int16_t g : gains) texts.push_back(std::to_string(g));
  return texts;
}

// Input and output resolutions in bits, "-" for the side a board does not have.
std::string Resolutions(const Board& b) {
  // The channel count decides, not the resolution: 16 inputs at 12 bits and no outputs give
  // "12/-".
  const auto bits = [](int32_t channels, int32_t resolution) {
    return channels > 0 ? std::to_string(resolution) : std::string("-");
  };
  return bits(b.aiChannels, b.inputResolution) + "/" + bits(b.aoChannels, b.outputResolution);
}

void PrintTable(std::ostream& out, const std::vector<Board>& boards) {
  // The first row is the heading. The cells pushed below must follow its order, since nothing else
  // ties a value to its column.
  std::vector<std::vector<std::string>> rows{
      {"DEVICE", "NAME", "TYPE", "AI", "AO", "MODES", "GAINS", "BITS", "TRIGGERS", "SUPPORTED"}};
  for (const Board& b : boards) {
    rows.push_back({std::to_string(b.number), b.name, std::to_string(b.typeCode),
                    std::to_string(b.aiChannels), std::to_string(b.aoChannels),
                    Joined(b.inputModes, "-"), Joined(GainTexts(b.gains), "-"), Resolutions(b),
                    Joined(b.triggers, "none"), b.supported ? "yes" : "no"});
  }
  PrintAligned(out, rows);
}

void PrintJson(std::ostream& out, const std::vector<Board>& boards) {
  // ordered_json keeps the keys in the order written here, where plain nlohmann::json would sort
  // them. An empty vector prints as [].
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Board& b : boards) {
    list.push_back({{"number", b.number},
                    {"name", b.name},
                    {"typeCode", b.typeCode},
                    {"aiChannels", b.aiChannels},
                    {"aoChannels", b.aoChannels},
                    {"inputModes", b.inputModes},
                    {"gains", b.gains},
                    {"inputResolution", b.inputResolution},
                    {"outputResolution", b.outputResolution},
                    {"triggers", b.triggers},
                    {"supported", b.supported}});
  }
  out << list.dump(2) << "\n";
}

}  // namespace

int RunDevices(CliContext& cx, const DevicesOptions& o) {
  CliControl control(o.driver, cx.err);
  const std::vector<Board> boards = Boards(control.control());
  if (o.json) {
    PrintJson(cx.out, boards);
  } else if (!boards.empty()) {
    PrintTable(cx.out, boards);
  }
  if (!boards.empty()) return host::kExitOk;
  cx.err << "kestrix devices: no data-acquisition board answered\n";
  return host::kExitFailed;
}

}  // namespace kx::cli
