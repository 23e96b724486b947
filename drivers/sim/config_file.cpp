#include "sim/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "devices/catalog.h"
#include "driver_interface/driver_operations.h"

namespace kx::sim {

namespace {

using Json = nlohmann::json;

// Collects what is wrong, entry by entry, so that one reading reports every fault.
class Checker {
 public:
  void fault(const std::string& entry, const std::string& what) {
    faults_.push_back(entry + ": " + what);
  }
  bool ok() const { return faults_.empty(); }
  // A single fault stays on the line of the name, as in "sim.json: boards[0].type: is missing";
  // two or more go below it, one to an indented line.
  std::string report(const std::string& name) const {
    std::string text = name;
    for (const std::string& f : faults_) text.append(faults_.size() > 1 ? "\n  " : ": ").append(f);
    return text;
  }

  // Faults every key of `object` that is not among `known`.
  void onlyKeys(const Json& object, const std::string& entry,
                std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : object.items()) {
      if (std::find(known.begin(), known.end(), key) == known.end())
        fault(Join(entry, key), "is not a setting here");
    }
  }

  // A number within [low, high]; `fallback` when absent.
  double number(const Json& object, const std::string& entry, const char* key, double fallback,
                double low, double high) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    // The type is tested first because get on a text or a list would throw a JSON exception, which
    // ParseConfig catches only around the parsing itself. Both bounds are allowed values.
    if (!it->is_number() || !(it->get<double>() >= low && it->get<double>() <= high)) {
      fault(Join(entry, key), "must be a number from " + Text(low) + " to " + Text(high));
      return fallback;
    }
    return it->get<double>();
  }

  // A whole number within [low, high]; nothing when absent (a fault when `required`).
  std::optional<int64_t> integer(const Json& object, const std::string& entry, const char* key,
                                 int64_t low, int64_t high, bool required) {
    const auto it = object.find(key);
    if (it == object.end()) {
      if (required) fault(Join(entry, key), "is missing");
      return std::nullopt;
    }
    // A number written with a fraction or an exponent, such as 5.0, is held as floating point and
    // is refused even when it is whole.
    if (!it->is_number_integer() || it->get<int64_t>() < low || it->get<int64_t>() > high) {
      fault(Join(entry, key),
            "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
      return std::nullopt;
    }
    return it->get<int64_t>();
  }

  // A text among `choices`; nothing when absent (a fault when `required`) or wrong.
  std::optional<std::string> choice(const Json& object, const std::string& entry, const char* key,
                                    std::initializer_list<std::string_view> choices,
                                    bool required) {
    const auto it = object.find(key);
    if (it == object.end()) {
      if (required) fault(Join(entry, key), "is missing");
      return std::nullopt;
    }
    if (it->is_string() &&
        std::find(choices.begin(), choices.end(), it->get<std::string>()) != choices.end())
      return it->get<std::string>();
    std::string list;
    for (std::string_view c : choices) list.append(list.empty() ? "" : ", ").append(c);
    fault(Join(entry, key), "must be one of " + list);
    return std::nullopt;
  }

  // The array at `key`, or an empty one (a fault when present and not an array).
  const Json& array(const Json& object, const std::string& entry, const char* key) {
    // Static because the result is a reference: a local empty array would be gone when the caller
    // loops over it. Otherwise the reference points into object, which must outlive its use.
    static const Json empty = Json::array();
    const auto it = object.find(key);
    if (it == object.end()) return empty;
    if (!it->is_array()) {
      fault(Join(entry, key), "must be a list");
      return empty;
    }
    return *it;
  }

  bool isObject(const Json& value, const std::string& entry) {
    if (value.is_object()) return true;
    fault(entry, "must be an object");
    return false;
  }

  static std::string Join(const std::string& entry, std::string_view key) {
    return entry.empty() ? std::string(key) : entry + "." + std::string(key);
  }
  static std::string Index(const std::string& entry, size_t i) {
    return entry + "[" + std::to_string(i) + "]";
  }

 private:
  // Prints bounds in short form, with a decimal point whatever the global locale: 1e-6 becomes
  // 1e-06 and 10.0 becomes 10, where std::to_string would give 0.000001 and 10.000000.
  static std::string Text(double v) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << v;
    return out.str();
  }
  std::vector<std::string> faults_;
};

constexpr double kMaxVolts = 10.0;
constexpr double kMaxFrequency = 1e9;

// Expects a name that has passed the choice list in ReadInput. Anything unmatched falls through to
// Dc, so a kind added to that list alone would silently read as a constant.
SignalKind KindOf(const std::string& name) {
  if (name == "sine") return SignalKind::Sine;
  if (name == "square") return SignalKind::Square;
  if (name == "triangle") return SignalKind::Triangle;
  if (name == "noise") return SignalKind::Noise;
  if (name == "loopback") return SignalKind::Loopback;
  return SignalKind::Dc;
}

// Gives nothing when the channel or the kind is unusable; after other faults the input is still
// returned. The ranges come from the board's capabilities: 16 inputs allow channels 0 to 15, and
// none leaves the range 0 to -1, which no channel passes.
std::optional<InputConfig> ReadInput(Checker& c, const Json& j, const std::string& entry,
                                     const Capabilities& caps) {
  if (!c.isObject(j, entry)) return std::nullopt;
  InputConfig input;
  const auto channel = c.integer(j, entry, "channel", 0, caps.numAIChannels - 1, true);
  const auto kind =
      c.choice(j, entry, "signal", {"dc", "sine", "square", "triangle", "noise", "loopback"}, true);
  if (!channel || !kind) return std::nullopt;
  input.channel = static_cast<int16_t>(*channel);
  SignalConfig& s = input.signal;
  s.kind = KindOf(*kind);
  // Each kind admits just the keys it uses, so a frequency given to a noise signal is a fault
  // rather than being silently ignored.
  switch (s.kind) {
    case SignalKind::Dc:
      c.onlyKeys(j, entry, {"channel", "signal", "offset"});
      break;
    case SignalKind::Noise:
      c.onlyKeys(j, entry, {"channel", "signal", "amplitude", "offset"});
      break;
    case SignalKind::Loopback: {
      c.onlyKeys(j, entry, {"channel", "signal", "output"});
      const auto output = c.integer(j, entry, "output", 0, caps.numAOChannels - 1, true);
      s.output = static_cast<int16_t>(output.value_or(0));
      return input;
    }
    default:
      c.onlyKeys(j, entry, {"channel", "signal", "amplitude", "offset", "frequency", "phase"});
      s.frequency = c.number(j, entry, "frequency", 1.0, 1e-6, kMaxFrequency);
      s.phase = c.number(j, entry, "phase", 0.0, -360.0, 360.0);
  }
  s.amplitude = c.number(j, entry, "amplitude", 1.0, 0.0, 100.0);
  s.offset = c.number(j, entry, "offset", 0.0, -100.0, 100.0);
  return input;
}

// PFI0 is an object, or the word "silent" alone for the line that never changes.
Pfi0Config ReadPfi0(Checker& c, const Json& j, const std::string& entry) {
  Pfi0Config pfi0;
  if (j.is_string() && j.get<std::string>() == "silent") return pfi0;
  if (!c.isObject(j, entry)) return pfi0;
  const auto kind = c.choice(j, entry, "signal", {"square", "silent"}, true);
  // An absent or wrong signal compares unequal to "silent" and is checked as a square, so the
  // faults of its other keys are reported in the same pass.
  if (kind == "silent") {
    c.onlyKeys(j, entry, {"signal", "level"});
  } else {
    c.onlyKeys(j, entry, {"signal", "frequency", "level"});
    pfi0.frequency = c.number(j, entry, "frequency", 1.0, 1e-6, kMaxFrequency);
  }
  pfi0.level = c.number(j, entry, "level", 5.0, -kMaxVolts, kMaxVolts);
  return pfi0;
}

// Device and type come first, because the catalog row of the type supplies the channel limits for
// the inputs. If either is unusable or the type is unknown, the board is given up and its inputs
// and pfi0 go unchecked.
std::optional<BoardConfig> ReadBoard(Checker& c, const Json& j, const std::string& entry) {
  if (!c.isObject(j, entry)) return std::nullopt;
  c.onlyKeys(j, entry, {"device", "type", "inputs", "pfi0"});
  const auto device = c.integer(j, entry, "device", 1, 16, true);
  const auto type = c.integer(j, entry, "type", std::numeric_limits<int32_t>::min(),
                              std::numeric_limits<int32_t>::max(), true);
  if (!device || !type) return std::nullopt;
  const CatalogRow* row = FindCatalogRow(static_cast<int32_t>(*type));
  if (!row) {
    c.fault(Checker::Join(entry, "type"), "is not a device type code of the catalog");
    return std::nullopt;
  }
  BoardConfig board{static_cast<int16_t>(*device), static_cast<int32_t>(*type), {}, {}};
  const Json& inputs = c.array(j, entry, "inputs");
  std::set<int16_t> seen;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const std::string at = Checker::Index(Checker::Join(entry, "inputs"), i);
    auto input = ReadInput(c, inputs[i], at, row->caps);
    if (!input) continue;
    if (!seen.insert(input->channel).second)
      c.fault(at, "channel " + std::to_string(input->channel) + " is configured twice");
    board.inputs.push_back(*input);
  }
  // Leaving pfi0 out means a line without edges: BoardSignals takes a frequency of 0 or less as
  // silent.
  if (const auto it = j.find("pfi0"); it != j.end())
    board.pfi0 = ReadPfi0(c, *it, Checker::Join(entry, "pfi0"));
  else
    board.pfi0.frequency = 0.0;
  return board;
}

std::optional<FaultConfig> ReadFault(Checker& c, const Json& j, const std::string& entry) {
  if (!c.isObject(j, entry)) return std::nullopt;
  c.onlyKeys(j, entry, {"operation", "status", "after", "count"});
  FaultConfig fault;
  const auto it = j.find("operation");
  // The name must match exactly, as FaultRules looks rules up by this text and a misspelt one
  // would never match a call. The tests run in order, so the iterator is read only when the key
  // exists and holds a text.
  const bool known = it != j.end() && it->is_string() &&
                     std::find(std::begin(kDriverOperationNames), std::end(kDriverOperationNames),
                               it->get<std::string>()) != std::end(kDriverOperationNames);
  if (!known) c.fault(Checker::Join(entry, "operation"), "must name an operation of the driver");
  const auto status = c.integer(j, entry, "status", std::numeric_limits<int16_t>::min(),
                                std::numeric_limits<int16_t>::max(), true);
  const auto after = c.integer(j, entry, "after", 0, std::numeric_limits<int32_t>::max(), false);
  const auto count = c.integer(j, entry, "count", 0, std::numeric_limits<int32_t>::max(), false);
  // The after and count entries are read before this return, so their faults are reported even
  // when the operation or the status is wrong. Past it, known guarantees a valid iterator.
  if (!known || !status) return std::nullopt;
  fault.operation = it->get<std::string>();
  fault.status = static_cast<int16_t>(*status);
  fault.after = static_cast<int32_t>(after.value_or(0));
  // An absent count sets no end to the fault, while an explicit 0 makes a rule that covers no
  // call.
  if (count) fault.count = static_cast<int32_t>(*count);
  return fault;
}

}  // namespace

SimConfig ParseConfig(const std::string& text, const std::string& name) {
  Json j;
  try {
    j = Json::parse(text);
  } catch (const Json::exception& e) {  // a syntax fault, or a number beyond a double
    throw ConfigError(name + ": not a JSON text (" + e.what() + ")");
  }
  Checker c;
  SimConfig config;
  if (!c.isObject(j, "the file")) throw ConfigError(c.report(name));
  c.onlyKeys(j, "", {"clock", "samplesPerCheck", "ringRunAhead", "boards", "faults"});
  if (c.choice(j, "", "clock", {"real", "virtual"}, false) == "virtual")
    config.clock = ClockMode::VirtualTime;
  config.samplesPerCheck = static_cast<int32_t>(
      c.integer(j, "", "samplesPerCheck", 1, std::numeric_limits<int32_t>::max(), false)
          .value_or(config.samplesPerCheck));
  config.ringRunAhead = static_cast<int32_t>(
      c.integer(j, "", "ringRunAhead", 0, std::numeric_limits<int32_t>::max(), false)
          .value_or(config.ringRunAhead));
  const Json& boards = c.array(j, "", "boards");
  std::set<int16_t> devices;
  for (size_t i = 0; i < boards.size(); ++i) {
    const std::string at = Checker::Index("boards", i);
    auto board = ReadBoard(c, boards[i], at);
    if (!board) continue;
    if (!devices.insert(board->device).second)
      c.fault(at, "device " + std::to_string(board->device) + " is configured twice");
    config.boards.push_back(*board);
  }
  const Json& faults = c.array(j, "", "faults");
  for (size_t i = 0; i < faults.size(); ++i) {
    if (auto fault = ReadFault(c, faults[i], Checker::Index("faults", i)))
      config.faults.push_back(*fault);
  }
  if (!c.ok()) throw ConfigError(c.report(name));
  return config;
}

// Opened without blocking and read only when it is a regular file: a pipe of that name
// would wait for a writer forever, and a device such as /dev/zero would never end.
SimConfig ReadConfigFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) throw ConfigError(path + ": cannot be opened");
  // Closes the descriptor on each way out, including the throws below and those of ParseConfig. It
  // holds the address of fd, not a copy, so fd must be declared before it.
  const std::unique_ptr<const int, void (*)(const int*)> closing(&fd,
                                                                 [](const int* f) { ::close(*f); });
  struct stat status {};
  // The open descriptor is examined, not the path, so the file checked is the very file read even
  // if the path is replaced meanwhile.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    throw ConfigError(path + ": is not a file");
  }
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A read may return less than a full buffer; only 0 bytes mean the end. An empty file thus
    // reaches the parser as an empty text and is refused as not JSON.
    if (n == 0) return ParseConfig(text, path);
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
    } else if (errno != EINTR) {
      throw ConfigError(path + ": cannot be read");
    }
  }
}

}  // namespace kx::sim
