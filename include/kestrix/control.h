#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kestrix/channel.h"
#include "kestrix/error.h"
#include "kestrix/export.h"
#include "kestrix/value.h"
#include "kestrix/verdict.h"

namespace kestrix {

// The settings' codes.
enum class IOFunction : int32_t { Acquire = 0, Send = 1 };
enum class IOType : int32_t { SinglePoint = 0, Waveform = 1 };
enum class TriggerType : int16_t { Digital = 0, Analog = 1 };
enum class TriggerSource : int32_t { PFI0 = 0, FirstChannel = 1 };
enum class TriggerEdge : int32_t { Rising = 0, Falling = 1 };

// The control's two events.
enum class Event { DataAcquired, DataSent };

// One AnalogIO control, embedded in the calling program as a host holds it: with its own
// board driver, its settings and its channel records.
//
// A control is used from the thread that created it: every call into it, and every board
// call it makes, comes from that thread, and its events are called there, while run()
// runs. Only requestStop() may be called from any thread. Failures raise kestrix::Error.
class KESTRIX_API Control {
 public:
  // `driver`: "library" (the board driver library: the simulated board unless its
  // configuration names real boards), "sim" (the simulated board inside the process),
  // "sim:CONFIG-FILE", "script" or "comedi".
  //
  // A control for a new document: it holds the settings a new document gives (the first
  // board, acquire, single point).
  static Control New(std::string_view driver = "library");
  // A control restored from the saved document FILE (the first control in it).
  static Control Open(const std::string& file, std::string_view driver = "library");

  Control(Control&&) noexcept;
  Control& operator=(Control&&) noexcept;
  ~Control();  // a running operation is stopped first; the outputs are set to 0 V

  // A property by its name in the control's interface ("Rate", "ChannelString"). The
  // value passes the property's setter; one the setter does not take as given raises
  // Error 380 and leaves the property as it was.
  void set(std::string_view name, const Value& value);
  Value get(std::string_view name) const;

  // The same through typed setters.
  void setActiveDevice(int16_t device);
  void setIOFunction(IOFunction function);
  void setIOType(IOType type);
  void setChannelString(std::string_view channels);  // "0:3", "1,4,7"
  void setShowErrors(bool show);
  void setWaitForTrigger(bool wait);
  void setRate(double samplesPerSecond);
  void setNumSamples(int32_t samples);
  void setNumIterations(int32_t iterations);
  void setTriggerType(TriggerType type);
  void setTriggerSource(TriggerSource source);
  void setTriggerEdge(TriggerEdge edge);
  void setTriggerLevel(double volts);

  // What a send sends: for a waveform, the first channel's samples; for a single point,
  // one voltage per channel.
  void setOutput(std::span<const double> volts);

  // Runs the operation the settings choose (IOFunction and IOType) and returns its
  // verdict. It returns when the operation has ended, stopped or not; the events are
  // called before it returns. A setting the active board cannot run with raises Error 5
  // before any board call.
  Verdict run();
  // Asks the running operation to stop, as the face's Cancel button does: it ends at its
  // next poll of the board. Safe from any thread and from a signal handler.
  void requestStop() noexcept;

  // The channel records, in the order of the channel string.
  std::vector<Channel> channels() const;
  // The status line: how the last operation ended ("Data transfer sucessful").
  std::string status() const;

  // Calls `callback` on each event, after the callbacks connected before it.
  void on(Event event, std::function<void()> callback);

  // Writes the settings to the document FILE (other controls in it are kept), through a
  // new file renamed over the old one.
  void save(const std::string& file) const;

  // What the library keeps of the control; nothing the program can reach.
  struct State;

 private:
  explicit Control(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace kestrix
