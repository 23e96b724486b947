#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "automation/collection.h"
#include "automation/locale.h"
#include "driver_interface/driver.h"
#include "engine/control_settings.h"

namespace kx {

// The settings of one run, taken once when it starts: a setter that a host calls while
// the run yields changes the control, not the run.
struct RunSettings : ControlSettings {
  int16_t numAOChannels = 0;  // the active board's, as the control copied it
  // The active board's record's converter resolution; nothing when the active device
  // has no record.
  std::optional<int16_t> inputResolution;
};

enum class EngineEvent { DataAcquired, DataSent };

// The two buttons that share one place on the face; the one in front shows.
enum class FaceButton { AqSend, Cancel };

// What the I/O engine reads, writes and calls, and nothing more. The control implements
// it; a test can hand the engine a fake and run it with no face and no control.
class EngineContext {
 public:
  virtual ~EngineContext() = default;

  // The board driver and its error report.
  virtual Driver& driver() = 0;
  virtual const RunSettings& settings() const = 0;
  // The channel records, as the run found them at its start.
  virtual Collection& channels() = 0;
  virtual const Locale& locale() const = 0;

  // The face operations of the engine.
  virtual void setStatus(std::string text) = 0;
  // The 1-based position of the channel the face shows, and its voltage box.
  virtual int32_t shownChannel() const = 0;
  virtual void setVoltageText(std::string text) = 0;
  // Enables or disables the settings frame and the acquire/send button together.
  virtual void enableSettings(bool enabled) = 0;
  virtual void bringToFront(FaceButton button) = 0;

  virtual void fire(EngineEvent event) = 0;
  // Lets the user interface process what is pending; it may re-enter the control.
  virtual void yield() = 0;
  // The live cancel flag: the face's Cancel button, or a stop the host requested.
  virtual bool cancelRequested() = 0;
  virtual void clearCancelRequest() = 0;
  // Sets the flag again, as a click on Cancel does.
  virtual void requestCancel() = 0;
  // The bytes a run's buffers may take at most; nothing for no known bound.
  virtual std::optional<uint64_t> memoryAvailable() const { return std::nullopt; }
};

}  // namespace kx
