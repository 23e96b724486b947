/*
 * Turns the JSON settings of the comedi backend into a ComediConfig. One pass over the keys
 * collects the faults instead of stopping at the first, so a single ConfigError can list them
 * together, and a configuration is returned only when there are none.
 */
#include "comedi/comedi_config.h"

#include <comedi.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <vector>

#include "comedi/board_names.h"

namespace kx::comedi {

namespace {

std::optional<unsigned> ArefNamed(const std::string& mode) {
  if (mode == "diff") return AREF_DIFF;
  if (mode == "rse") return AREF_GROUND;
  if (mode == "nrse") return AREF_COMMON;
  return std::nullopt;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

ComediConfig ParseComediConfig(const nlohmann::json& settings, const std::string& name) {
  ComediConfig config;
  std::vector<std::string> faults;
  for (const auto& [key, value] : settings.items()) {
    // Already used to pick this backend; without the skip it would be reported as unknown.
    if (key == "backend") continue;
    if (key == "inputMode") {
      // The type is tested first because get would throw the JSON library's own exception on a
      // non-string.
      const auto aref = value.is_string() ? ArefNamed(value.get<std::string>()) : std::nullopt;
      if (aref)
        config.aref = aref;
      else
        faults.push_back("inputMode: must be one of diff, rse, nrse");
    } else if (key == "boards" && value.is_object()) {
      for (const auto& [board, type] : value.items()) {
        const auto code =
            type.is_string() ? CatalogCodeNamed(type.get<std::string>()) : std::nullopt;
        // Lower case, because ComediDriver::open looks the reported name up that way.
        if (code)
          config.boardTypes[Lower(board)] = *code;
        else
          faults.push_back("boards." + board + ": must be a board name of the catalog");
      }
    } else if (key == "boards") {
      faults.push_back("boards: must be an object from Comedi board names to catalog names");
    } else {
      faults.push_back(key + ": is not a setting of the comedi backend");
    }
  }
  if (faults.empty()) return config;
  std::string text = name;
  for (const std::string& f : faults) text.append(faults.size() > 1 ? "\n  " : ": ").append(f);
  throw ConfigError(text);
}

}  // namespace kx::comedi
