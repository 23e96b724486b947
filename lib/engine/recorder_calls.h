#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "driver_interface/forwarding_driver.h"
#include "engine/engine_context.h"

namespace kx {

// The first board call of a recording that returned a status other than 0.
struct RecorderFailure {
  std::string call;
  int16_t status = 0;
};

// Passes every call on and keeps the first that failed, so that the recorder's verdict
// counts every call it made, the trigger's and the end's included.
class RecorderCalls final : public ForwardingDriver {
 public:
  using ForwardingDriver::ForwardingDriver;
  const std::optional<RecorderFailure>& failed() const { return failed_; }

 protected:
  int16_t returned(const DriverCall& call, int16_t status) override;

 private:
  std::optional<RecorderFailure> failed_;
};

// The engine's context of a recording: the control's, with its driver watched.
class RecorderContext final : public EngineContext {
 public:
  explicit RecorderContext(EngineContext& inner) : inner_(inner), calls_(inner.driver()) {}

  const std::optional<RecorderFailure>& failed() const { return calls_.failed(); }

  Driver& driver() override { return calls_; }
  const RunSettings& settings() const override { return inner_.settings(); }
  Collection& channels() override { return inner_.channels(); }
  const Locale& locale() const override { return inner_.locale(); }
  void setStatus(std::string text) override { inner_.setStatus(std::move(text)); }
  int32_t shownChannel() const override { return inner_.shownChannel(); }
  void setVoltageText(std::string text) override { inner_.setVoltageText(std::move(text)); }
  void enableSettings(bool enabled) override { inner_.enableSettings(enabled); }
  void bringToFront(FaceButton button) override { inner_.bringToFront(button); }
  void fire(EngineEvent event) override { inner_.fire(event); }
  void yield() override { inner_.yield(); }
  bool cancelRequested() override { return inner_.cancelRequested(); }
  void clearCancelRequest() override { inner_.clearCancelRequest(); }
  void requestCancel() override { inner_.requestCancel(); }

 private:
  EngineContext& inner_;
  RecorderCalls calls_;
};

}  // namespace kx
