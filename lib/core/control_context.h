#pragma once

#include <memory>
#include <optional>
#include <string>

#include "automation/collection.h"
#include "core/analog_io.h"
#include "engine/engine_context.h"

namespace kx {

// The control as the I/O engine sees it during one run: the site's driver, the settings
// taken at the start, the channel records, the face's status line, buttons and frame,
// the events, the yield and the cancel flag.
class ControlContext final : public EngineContext {
 public:
  ControlContext(AnalogIO& control, RunSettings settings);

  Driver& driver() override { return control_.site_.driver(); }
  const RunSettings& settings() const override { return settings_; }
  Collection& channels() override { return *channels_; }
  const Locale& locale() const override { return control_.locale(); }

  void setStatus(std::string text) override;
  int32_t shownChannel() const override;
  void setVoltageText(std::string text) override;
  void enableSettings(bool enabled) override;
  void bringToFront(FaceButton button) override;

  void fire(EngineEvent event) override;
  void yield() override { control_.site_.yield(); }
  bool cancelRequested() override;
  void clearCancelRequest() override { control_.face_.clearCancelRequest(); }
  void requestCancel() override { control_.face_.requestCancel(); }

  // The last text this run put on the status line; nothing while it put none.
  const std::optional<std::string>& statusWritten() const { return written_; }

 private:
  AnalogIO& control_;
  RunSettings settings_;
  std::shared_ptr<Collection> channels_;
  std::optional<std::string> written_;
};

}  // namespace kx
