#include "data/csv_export.h"

#include "automation/convert.h"
#include "host/user_file.h"

namespace kx::wb {

namespace {

std::string Field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string SettingText(Dispatch& control, const char* name) {
  const CallResult r = HostInvokeByName(control, name, MemberKind::Get, {});
  return r.ok() ? TryText(r.value, Locale::C()).value_or("") : "";
}

}  // namespace

std::string GridCsv(Dispatch& control, const ChannelTable& grid) {
  std::string out = "Setting,Value\r\n";
  for (const char* name : kExportedSettings) {
    out.append(name).append(",").append(Field(SettingText(control, name))).append("\r\n");
  }
  out.append("\r\n");
  const int columns = grid.columnCount();
  for (int c = 0; c < columns; ++c) {
    if (c) out.append(",");
    out.append(Field(grid.heading(c)));
  }
  out.append("\r\n");
  for (int r = 0; r < grid.rowCount(); ++r) {
    for (int c = 0; c < columns; ++c) {
      if (c) out.append(",");
      out.append(Field(grid.cell(r, c, Locale::C())));
    }
    out.append("\r\n");
  }
  return out;
}

void ExportCsv(const std::filesystem::path& file, Dispatch& control, const ChannelTable& grid) {
  WriteUserFile(file, GridCsv(control, grid));
}

}  // namespace kx::wb
