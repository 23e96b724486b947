#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/collection.h"
#include "devices/records.h"
#include "engine/engine_context.h"
#include "log/logging_driver.h"
#include "script/script_driver.h"

namespace kx::test {

// The engine's context with no face and no control: the scripted driver behind the
// logging layer, and a journal of what the engine did to the face and the events, in
// one list with the driver calls so that their order shows.
class FakeContext : public EngineContext {
 public:
  ScriptDriver script;
  LoggingDriver logging{script, [this](std::string line) { journal.push_back(std::move(line)); }};
  RunSettings run;
  std::shared_ptr<Collection> records = Collection::Create();
  int32_t shown = 1;
  bool cancel = false;
  std::function<void()> onYield;  // runs at each yield, as a host's input would
  std::vector<std::string> journal;

  // Adds a channel record keyed by its number.
  KestrixDAQChannel& addChannel(int16_t number, int16_t gain = 1) {
    auto record = std::make_shared<KestrixDAQChannel>();
    record->Number = Variant(number);
    record->Data = Variant(0.0);
    record->AIGain = Variant(gain);
    records->Add(Variant(record), std::to_string(number));
    return *record;
  }

  Driver& driver() override { return logging; }
  const RunSettings& settings() const override { return run; }
  Collection& channels() override { return *records; }
  const Locale& locale() const override { return userLocale; }
  void setStatus(std::string text) override { journal.push_back("status \"" + text + "\""); }
  int32_t shownChannel() const override { return shown; }
  void setVoltageText(std::string text) override { journal.push_back("voltage \"" + text + "\""); }
  void enableSettings(bool enabled) override {
    journal.push_back(enabled ? "face enabled" : "face disabled");
  }
  void bringToFront(FaceButton button) override {
    journal.push_back(button == FaceButton::AqSend ? "front cmdAqSend" : "front cmdCancel");
  }
  void fire(EngineEvent event) override {
    journal.push_back(event == EngineEvent::DataAcquired ? "event DataAcquired" : "event DataSent");
  }
  void yield() override {
    journal.push_back("yield");
    if (onYield) onYield();
  }
  bool cancelRequested() override { return cancel; }
  void clearCancelRequest() override { cancel = false; }
  void requestCancel() override { cancel = true; }

  // Hands the journal over and starts a new one.
  std::vector<std::string> take() { return std::exchange(journal, {}); }

 private:
  Locale userLocale = Locale::English();
};

}  // namespace kx::test
