#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/analog_io.h"
#include "host/driver_choice.h"
#include "host/run_verdict.h"
#include "python/python_events.h"
#include "python/python_site.h"

namespace kx::python {

class Stream;

// One control of a Python program, with its own driver choice and site. It is used from
// the thread that created it, which makes every call into the control and every driver
// call; a call from another thread is refused, except release(), which there only stops
// what runs and leaves the rest of the release to the control's own thread.
class Control {
 public:
  // A control on a new document (the defaults a new document shows), or restored from
  // the document FILE. Raises ValueError for a driver that is no driver choice and
  // kestrix.Error when the driver cannot be opened or the document not read.
  Control(const std::string& driver, const std::string& file);
  ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // The Python object that owns this control, by a weak reference: its callbacks.
  void setOwner(pybind11::object weakOwner) { events_->setOwner(std::move(weakOwner)); }

  // The interface's properties and methods, by name, late-bound as every host reaches
  // them. A value that the setter did not take raises kestrix.Error (a ValueError) and
  // the property is set back to what it held.
  pybind11::object get(const std::string& name);
  void put(const std::string& name, pybind11::handle value);
  // Runs a method; an operation that passes `timeout` seconds is stopped and raises
  // TimeoutError once the control has cleaned up.
  pybind11::object call(const std::string& name, std::optional<double> timeout);
  // Puts the samples into the first channel's Data (a waveform) or one voltage into each
  // channel's Data (single point), then sends.
  pybind11::object send(pybind11::handle data, std::optional<double> timeout);

  // Channels: its keys in order, and the record under a key (KeyError when none).
  std::vector<std::string> channelKeys();
  pybind11::object channel(const std::string& key);
  // The last acquisition as channels x samples (one copy), and when each was converted.
  pybind11::array read();
  pybind11::array times();
  // Writes the last waveform acquisition to FILE in the format its suffix names.
  void write(const std::string& file);
  // The clock time of the last waveform acquisition's first conversion, in milliseconds
  // since 1970 (UTC), as its files record it; none before one.
  std::optional<int64_t> startedMs() const;

  // Records from the control's settings into FILE (its format by its suffix) for
  // `seconds` or `samples` per channel, in bounded memory, writing the file as it goes;
  // an existing FILE is refused unless `replace`. Returns the samples per channel the
  // file keeps. A recording that is not good raises as a run does; a file that fails,
  // the OSError of its kind.
  int64_t record(const std::string& file, std::optional<double> seconds,
                 std::optional<int64_t> samples, bool replace);

  // The same recording handed back block by block (python_stream.h): each block is
  // taken when it is asked for, from this thread, which makes every driver call.
  std::unique_ptr<Stream> stream(std::optional<double> seconds, std::optional<int64_t> samples);

  // The records of InstalledDevices, in rising device number.
  std::vector<pybind11::object> devices();

  // The text of the face's status line, where the control tells how its last operation
  // ended.
  std::string status();

  void save(const std::string& file);
  // Releases the control: a running operation is asked to stop, and the control ends
  // (outputs at 0 V) once nothing runs any more. Later calls raise kestrix.Error.
  void release();
  bool released() const { return !control_; }
  // How the last operation was judged: "good", or why it was not; "" before one.
  const std::string& verdict() const { return verdict_; }
  std::string repr();

  // The names of the interface's properties that can be read, that can be set, and of
  // its methods and events; the help string of a member.
  static std::vector<std::string> Readable();
  static std::vector<std::string> Settable();
  static std::vector<std::string> Methods();
  static std::vector<std::string> Events();
  static std::string Help(const std::string& name);

 private:
  friend class Stream;
  std::shared_ptr<AnalogIO> live();
  // What a recording shares with every run, into a file or streamed: the control, once
  // it is ready to record; the site told that a run starts; and, with its verdict, the
  // site told that it ended, the verdict noted and the exception of a recording that is
  // not good raised (FILE: the file it was written to, for its OSError; "": none).
  std::shared_ptr<AnalogIO> readyToRecord();
  void recordingStarts();
  void recordingEnded(const RecordingVerdict& verdict, const std::string& file);
  std::shared_ptr<Collection> channels();
  void refuseEmptyChannels(AnalogIO& c, const Variant& previous);
  void noteAcquisition(AnalogIO& c);
  void endRelease();

  host::DriverChoice drivers_;
  PythonSite site_;
  std::shared_ptr<PythonEvents> events_;
  std::shared_ptr<AnalogIO> control_;
  std::string name_ = "AnalogIO1";  // the control's name in its document
  std::thread::id thread_ = std::this_thread::get_id();
  std::atomic<bool> releaseAsked_{false};  // by another thread, while something ran
  // When the last waveform acquisition ended, and its first conversion.
  std::optional<std::chrono::system_clock::time_point> finished_;
  std::optional<std::chrono::system_clock::time_point> started_;
  std::string verdict_;
};

}  // namespace kx::python
