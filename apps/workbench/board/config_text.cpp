#include "workbench/board/config_text.h"

#include <nlohmann/json.hpp>

namespace kx::wb {

namespace {

using Json = nlohmann::ordered_json;

const char* KindName(sim::SignalKind k) {
  switch (k) {
    case sim::SignalKind::Dc:
      return "dc";
    case sim::SignalKind::Sine:
      return "sine";
    case sim::SignalKind::Square:
      return "square";
    case sim::SignalKind::Triangle:
      return "triangle";
    case sim::SignalKind::Noise:
      return "noise";
    case sim::SignalKind::Loopback:
      return "loopback";
  }
  return "dc";
}

Json InputJson(const sim::InputConfig& in) {
  const sim::SignalConfig& s = in.signal;
  Json j{{"channel", in.channel}, {"signal", KindName(s.kind)}};
  switch (s.kind) {
    case sim::SignalKind::Dc:
      j["offset"] = s.offset;
      break;
    case sim::SignalKind::Noise:
      j["amplitude"] = s.amplitude;
      j["offset"] = s.offset;
      break;
    case sim::SignalKind::Loopback:
      j["output"] = s.output;
      break;
    // The periodic kinds share these four entries; a kind without a case of its own also lands
    // here.
    default:
      j["amplitude"] = s.amplitude;
      j["offset"] = s.offset;
      j["frequency"] = s.frequency;
      j["phase"] = s.phase;
  }
  return j;
}

Json BoardJson(const sim::BoardConfig& b) {
  Json inputs = Json::array();
  for (const sim::InputConfig& in : b.inputs) inputs.push_back(InputJson(in));
  // A frequency of 0 or less means a silent line, written without a frequency but still with its
  // level.
  Json pfi0 =
      b.pfi0.frequency > 0
          ? Json{{"signal", "square"}, {"frequency", b.pfi0.frequency}, {"level", b.pfi0.level}}
          : Json{{"signal", "silent"}, {"level", b.pfi0.level}};
  return Json{{"device", b.device}, {"type", b.typeCode}, {"inputs", inputs}, {"pfi0", pfi0}};
}

}  // namespace

std::string ConfigText(const sim::SimConfig& config) {
  Json boards = Json::array();
  for (const sim::BoardConfig& b : config.boards) boards.push_back(BoardJson(b));
  Json faults = Json::array();
  for (const sim::FaultConfig& f : config.faults) {
    Json j{{"operation", f.operation}, {"status", f.status}, {"after", f.after}};
    // An absent count leaves its key out instead of writing null.
    if (f.count) j["count"] = *f.count;
    faults.push_back(j);
  }
  const Json j{{"clock", config.clock == sim::ClockMode::VirtualTime ? "virtual" : "real"},
               {"samplesPerCheck", config.samplesPerCheck},
               {"boards", boards},
               {"faults", faults}};
  // dump throws when a string it holds is not valid UTF-8.
  return j.dump(2) + "\n";
}

}  // namespace kx::wb
