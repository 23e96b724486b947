#include <gtest/gtest.h>

#include <string>

#include "sim/config_file.h"

namespace kx::sim {
namespace {

TEST(SimConfigFile, ReadsEverySetting) {
  const SimConfig c = ParseConfig(R"({
    "clock": "virtual", "samplesPerCheck": 50, "ringRunAhead": 7,
    "boards": [
      {"device": 3, "type": 206,
       "inputs": [{"channel": 0, "signal": "sine", "amplitude": 2, "offset": 1, "frequency": 50,
                   "phase": 90},
                  {"channel": 5, "signal": "loopback", "output": 1},
                  {"channel": 6, "signal": "dc", "offset": -3}],
       "pfi0": {"signal": "square", "frequency": 4, "level": 3.3}},
      {"device": 4, "type": 263, "pfi0": {"signal": "silent"}}],
    "faults": [{"operation": "DAQ_Start", "status": -10, "after": 2, "count": 1},
               {"operation": "AI_VRead", "status": 5}]
  })",
                                  "test.json");
  EXPECT_EQ(c.clock, ClockMode::VirtualTime);
  EXPECT_EQ(c.samplesPerCheck, 50);
  EXPECT_EQ(c.ringRunAhead, 7);
  ASSERT_EQ(c.boards.size(), 2u);
  const BoardConfig& b = c.boards[0];
  EXPECT_EQ(b.device, 3);
  ASSERT_EQ(b.inputs.size(), 3u);
  EXPECT_EQ(b.inputs[0].signal.kind, SignalKind::Sine);
  EXPECT_EQ(b.inputs[0].signal.phase, 90);
  EXPECT_EQ(b.inputs[1].signal.kind, SignalKind::Loopback);
  EXPECT_EQ(b.inputs[1].signal.output, 1);
  EXPECT_EQ(b.inputs[2].signal.offset, -3);
  EXPECT_EQ(b.pfi0.frequency, 4);
  EXPECT_EQ(b.pfi0.level, 3.3);
  EXPECT_EQ(c.boards[1].pfi0.frequency, 0);
  ASSERT_EQ(c.faults.size(), 2u);
  EXPECT_EQ(c.faults[0].after, 2);
  EXPECT_EQ(c.faults[0].count, 1);
  EXPECT_FALSE(c.faults[1].count.has_value());
}

TEST(SimConfigFile, RefusesAFileWithAnyFaultNamingTheFileTheEntryAndTheFault) {
  const std::pair<const char*, const char*> cases[] = {
      {"{", "bad.json: not a JSON text"},
      {"[]", "bad.json: the file: must be an object"},
      {R"({"clock": "fast"})", "bad.json: clock: must be one of real, virtual"},
      {R"({"boards": [{"device": 17, "type": 206}]})",
       "bad.json: boards[0].device: must be a whole number from 1 to 16"},
      {R"({"boards": [{"device": 1, "type": 9999}]})",
       "bad.json: boards[0].type: is not a device type code of the catalog"},
      {R"({"boards": [{"device": 1, "type": 206, "inputs": [{"channel": 16, "signal": "dc"}]}]})",
       "bad.json: boards[0].inputs[0].channel: must be a whole number from 0 to 15"},
      {R"({"boards": [{"device": 1, "type": 206, "inputs": [{"channel": 1, "signal": "sinus"}]}]})",
       "bad.json: boards[0].inputs[0].signal: must be one of dc, sine, square, triangle, noise, "
       "loopback"},
      {R"({"boards": [{"device": 1, "type": 206, "inputs": [{"channel": 1, "signal": "loopback",
          "output": 2}]}]})",
       "bad.json: boards[0].inputs[0].output: must be a whole number from 0 to 1"},
      {R"({"boards": [{"device": 1, "type": 206, "inputs": [{"channel": 1, "signal": "sine",
          "frequencyy": 2}]}]})",
       "bad.json: boards[0].inputs[0].frequencyy: is not a setting here"},
      {R"({"boards": [{"device": 1, "type": 206, "inputs": [{"channel": 1, "signal": "sine",
          "frequency": 0}]}]})",
       "bad.json: boards[0].inputs[0].frequency: must be a number from 1e-06 to 1e+09"},
      {R"({"boards": [{"device": 1, "type": 206, "inputs": [{"channel": 1, "signal": "dc"},
          {"channel": 1, "signal": "dc"}]}]})",
       "bad.json: boards[0].inputs[1]: channel 1 is configured twice"},
      {R"({"boards": [{"device": 2, "type": 206}, {"device": 2, "type": 263}]})",
       "bad.json: boards[1]: device 2 is configured twice"},
      {R"({"faults": [{"operation": "AI_Vread", "status": -1}]})",
       "bad.json: faults[0].operation: must name an operation of the driver"},
      {R"({"faults": [{"operation": "AI_VRead", "status": 40000}]})",
       "bad.json: faults[0].status: must be a whole number from -32768 to 32767"},
      {R"({"samplesPerCheck": 0, "board": []})",
       "bad.json\n  board: is not a setting here\n  samplesPerCheck: must be a whole number from 1 "
       "to 2147483647"},
      {R"({"ringRunAhead": -1})",
       "bad.json: ringRunAhead: must be a whole number from 0 to 2147483647"},
  };
  for (const auto& [text, message] : cases) {
    try {
      ParseConfig(text, "bad.json");
      ADD_FAILURE() << text;
    } catch (const ConfigError& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, std::string(message).size()), message) << text;
    }
  }
}

TEST(SimConfigFile, AFileThatCannotBeOpenedIsNamed) {
  try {
    ReadConfigFile("/nonexistent/sim.json");
    ADD_FAILURE();
  } catch (const ConfigError& e) {
    // Compared whole: with no text read there is no entry to name, just the path and the reason.
    EXPECT_EQ(std::string(e.what()), "/nonexistent/sim.json: cannot be opened");
  }
}

}  // namespace
}  // namespace kx::sim
