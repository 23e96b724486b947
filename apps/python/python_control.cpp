#include "python/python_control.h"

#include <cstring>
#include <stdexcept>

#include "automation/convert.h"
#include "automation/text.h"
#include "core/identifiers.h"
#include "data/acquisition_file.h"
#include "devices/records.h"
#include "engine/sample_time.h"
#include "host/acquisition_table.h"
#include "host/document_file.h"
#include "host/face_access.h"
#include "host/late_bound.h"
#include "host/new_control.h"
#include "host/setting_check.h"
#include "host/trigger_reach.h"
#include "python/python_errors.h"
#include "python/python_record.h"
#include "python/python_run_checks.h"
#include "python/python_values.h"

namespace kx::python {

namespace py = pybind11;

namespace {

// Keeps the order of the interface table and does not merge entries, so a name appears as often as
// it has entries of this kind.
std::vector<std::string> NamesOf(MemberKind kind) {
  std::vector<std::string> names;
  for (const MemberInfo& m : AnalogIO::Interface().members) {
    if (m.kind == kind) names.emplace_back(m.name);
  }
  return names;
}

// Converts under the C locale, so the process's locale has no influence on how a setting is read.
int32_t Setting(AnalogIO& c, std::string_view name) {
  return ToI4(host::Get(c, name), Locale::C());
}

// What a record's Data holds for the 2-D form: a waveform, or one single-point reading.
DoubleBuffer SamplesOf(const Variant& data, const std::string& key) {
  if (const DoubleArray* wave = data.get<DoubleArray>()) return wave->items;
  // A single reading becomes a row of length 1, so four single-point channels make a 4 x 1 array
  // in read().
  if (data.isNumeric()) return DoubleBuffer{ToR8(data, Locale::C())};
  throw py::value_error("channel " + key + " holds no data: acquire first");
}

// Positions start at 1. An item of another type gives a null pointer, which is refused here so
// that callers can use the result without a check.
std::shared_ptr<KestrixDAQChannel> ChannelAt(Collection& channels, int32_t position) {
  std::shared_ptr<KestrixDAQChannel> record = ObjectAs<KestrixDAQChannel>(channels.At(position));
  if (!record) throw py::value_error("Channels holds an item that is no channel record");
  return record;
}

// An item without a key goes by its position: the third one is called "3".
std::string KeyAt(const Collection& channels, int32_t position) {
  return channels.KeyAt(position).value_or(std::to_string(position));
}

[[noreturn]] void ThrowTimeout(const std::string& method, double timeout) {
  const std::string text = method + "() did not end within " +
                           py::repr(py::float_(timeout)).cast<std::string>() +
                           " s: it was stopped and the board cleared";
  PyErr_SetString(PyExc_TimeoutError, text.c_str());
  throw py::error_already_set();
}

}  // namespace

Control::Control(const std::string& driver, const std::string& file) : site_(drivers_) {
  Raising(file, [&] {
    const host::DriverForm form = host::ParseDriverForm(driver);
    drivers_.choose(form.kind, form.file);
    events_ = std::make_shared<PythonEvents>(site_);
    if (file.empty()) {
      control_ = host::NewControl(site_);
    } else {
      host::ControlSettings settings = host::LoadControlSettings(file, name_);
      name_ = std::move(settings.name);
      control_ = AnalogIO::Create(site_);
      control_->ReadProperties(MemoryPropertyBag(settings.entries));
    }
    control_->events().connect(events_);
  });
}

Control::~Control() { endRelease(); }

std::shared_ptr<AnalogIO> Control::live() {
  if (std::this_thread::get_id() != thread_) {
    throw std::runtime_error(
        "a kestrix control is used only from the thread that created it, which makes every "
        "driver call");
  }
  if (releaseAsked_) endRelease();
  if (!control_) ThrowPython(AutomationError(err::InvalidCall, "the control has been released"));
  return control_;
}

std::shared_ptr<Collection> Control::channels() {
  const std::shared_ptr<AnalogIO> c = live();
  return Raising([&] { return c->Channels(); });
}

py::object Control::get(const std::string& name) {
  const std::shared_ptr<AnalogIO> c = live();
  return ToPython(Raising([&] { return host::Get(*c, name); }));
}

// A channel string that names no channel would leave nothing to work on; the command
// line refuses it for the same reason.
void Control::refuseEmptyChannels(AnalogIO& c, const Variant& previous) {
  const std::string text = ToText(host::Get(c, "ChannelString"), Locale::C());
  if (text.empty() || c.Channels()->Count() > 0) return;
  host::Put(c, "ChannelString", previous);
  Raise(err::InvalidPropertyValue,
        "ChannelString \"" + text +
            "\" gives no channel: write channel numbers and ranges separated by commas, each "
            "channel once, e.g. 0, 0:3 or 0,2,5");
}

void Control::put(const std::string& name, py::handle value) {
  const std::shared_ptr<AnalogIO> c = live();
  Raising([&] {
    Variant given;
    try {
      given = FromPython(value);
    } catch (const AutomationError& e) {
      Raise(e.number(), name + ": " + e.description());
    }
    const Variant previous = host::Get(*c, name);
    try {
      host::SetChecked(*c, name, given);
    } catch (const host::SettingRefused&) {
      // Told in Python's terms: the value as the program wrote it.
      Raise(err::InvalidPropertyValue,
            name + " does not take " + py::repr(value).cast<std::string>() + "; it holds " +
                py::repr(ToPython(host::Get(*c, name))).cast<std::string>());
    }
    if (EqualsNoCase(name, "ChannelString")) refuseEmptyChannels(*c, previous);
  });
}

py::object Control::call(const std::string& name, std::optional<double> timeout) {
  if (timeout && !(*timeout >= 0))
    throw py::value_error("a timeout is a number of seconds, 0 or more");
  const std::shared_ptr<AnalogIO> c = live();
  if (name != "Acquire" && name != "Send") {
    const CallResult result = HostInvokeByName(*c, name, MemberKind::Method, {});
    if (!result.ok()) ThrowPython(*result.error);
    return ToPython(result.value);
  }
  RefuseOrWarnBeforeRun(*c);
  site_.takeFailure();
  site_.startRun(timeout,
                 [this](RunProgress p) { events_->dispatch("Progress", p.done, p.total); });
  const CallResult result = HostInvokeByName(*c, name, MemberKind::Method, {});
  site_.endRun();
  const host::RunVerdict* verdict = site_.verdict();
  if (verdict) verdict_ = verdict->good() ? "good" : host::VerdictReason(*verdict);
  finished_.reset();
  started_.reset();
  if (releaseAsked_) endRelease();
  // A callback's exception or Ctrl-C's KeyboardInterrupt, now that the control is done.
  if (std::optional<py::error_already_set> failure = site_.takeFailure()) throw *failure;
  if (site_.timedOut()) ThrowTimeout(name, *timeout);
  if (!result.ok()) ThrowPython(*result.error);
  if (verdict && !verdict->good()) ThrowVerdict(*verdict);
  if (verdict) Raising([&] { noteAcquisition(*c); });
  return ToPython(result.value);
}

// A waveform acquisition that ended well can be written, and tells when it began.
void Control::noteAcquisition(AnalogIO& c) {
  if (Setting(c, "IOFunction") != 0 || Setting(c, "IOType") != 1) return;
  const auto finished = std::chrono::system_clock::now();
  started_ = host::AcquisitionOf(c, finished).run.firstConversion;
  finished_ = finished;
}

py::object Control::send(py::handle data, std::optional<double> timeout) {
  if (data.is_none()) return call("Send", timeout);
  const std::shared_ptr<AnalogIO> c = live();
  const std::shared_ptr<Collection> records = channels();
  const DoubleArray samples = DoublesFrom(data);
  if (Raising([&] { return Setting(*c, "IOType"); }) == 1) {
    if (records->Count() == 0)
      throw py::value_error("a waveform goes to the first channel: set ChannelString");
    ChannelAt(*records, 1)->Data = Variant(samples);
  } else {
    if (samples.items.size() != static_cast<size_t>(records->Count())) {
      throw py::value_error(
          "a single-point send takes one voltage per channel: " + std::to_string(records->Count()) +
          " channels, " + std::to_string(samples.items.size()) + " voltages");
    }
    for (int32_t i = 1; i <= records->Count(); ++i) {
      ChannelAt(*records, i)->Data = Variant(samples.items[static_cast<size_t>(i - 1)]);
    }
  }
  return call("Send", timeout);
}

std::vector<std::string> Control::channelKeys() {
  const std::shared_ptr<Collection> records = channels();
  std::vector<std::string> keys;
  for (int32_t i = 1; i <= records->Count(); ++i) keys.push_back(KeyAt(*records, i));
  return keys;
}

py::object Control::channel(const std::string& key) {
  const Variant* record = channels()->FindKey(key);
  if (!record) throw py::key_error(key);
  return ToPython(*record);
}

py::array Control::read() {
  const std::shared_ptr<Collection> records = channels();
  std::vector<DoubleBuffer> rows;
  for (int32_t i = 1; i <= records->Count(); ++i) {
    rows.push_back(SamplesOf(ChannelAt(*records, i)->Data, KeyAt(*records, i)));
    // The result is rectangular, so each row must be as long as the first: 100 samples beside a
    // single reading are refused.
    if (rows.back().size() != rows.front().size()) {
      throw py::value_error(
          "the channels hold waveforms of different lengths; read each "
          "channel's Data instead");
    }
  }
  // With no channels the result is an empty 0 x 0 array.
  const size_t samples = rows.empty() ? 0 : rows.front().size();
  py::array_t<double> all({rows.size(), samples});
  double* out = all.mutable_data();
  for (const DoubleBuffer& row : rows) {
    // The rows lie one after another in the new array: two channels of three samples fill elements
    // 0 to 2 and 3 to 5. An empty row is skipped because its data pointer may be null, which
    // memcpy does not allow even for zero bytes.
    if (samples > 0) std::memcpy(out, row.data(), samples * sizeof(double));
    out += samples;
  }
  return all;
}

py::array Control::times() {
  const std::shared_ptr<Collection> records = channels();
  // Called for its shape and its checks: times() refuses the same channels as read(), and its
  // array matches element for element.
  const py::array data = read();
  const size_t count = static_cast<size_t>(data.shape(0));
  const size_t samples = static_cast<size_t>(data.shape(1));
  py::array_t<double> times({count, samples});
  auto t = times.mutable_unchecked<2>();
  for (size_t j = 0; j < count; ++j) {
    const Variant& delta = ChannelAt(*records, static_cast<int32_t>(j + 1))->DeltaT;
    // A DeltaT that cannot be converted to a number counts as 0.
    const double deltaT = TryR8(delta, Locale::C()).value_or(0.0);
    for (size_t k = 0; k < samples; ++k) {
      // SampleTime is given the channel's position from 0, although the record was fetched at j +
      // 1.
      t(static_cast<py::ssize_t>(j), static_cast<py::ssize_t>(k)) = SampleTime(k, j, count, deltaT);
    }
  }
  return times;
}

std::string Control::status() {
  const std::shared_ptr<AnalogIO> c = live();
  return Raising([&] { return host::ElementOf(c->faceForm(), "lblStatus").caption(); });
}

void Control::save(const std::string& file) {
  const std::shared_ptr<AnalogIO> c = live();
  Raising(file, [&] {
    MemoryPropertyBag bag;
    c->WriteProperties(bag);
    host::Document doc = host::ExistingDocument(file);
    doc.put({name_, std::string(kAnalogIOClassId), bag.entries()});
    host::SaveDocument(file, doc);
  });
}

void Control::release() {
  if (std::this_thread::get_id() == thread_) {
    endRelease();
    return;
  }
  // From another thread: what runs stops, and the control's thread ends the control.
  releaseAsked_ = true;
  site_.stop(host::StopFrom::Host);
}

void Control::endRelease() {
  releaseAsked_ = false;
  if (!control_) return;
  // A release from inside a running operation (a signal handler during a wait) stops
  // it; the operation's own reference keeps the control until it has returned.
  site_.stop(host::StopFrom::Host);
  control_.reset();
}

void Control::write(const std::string& file) {
  const std::shared_ptr<AnalogIO> c = live();
  if (!data::FormatOf(file)) {
    throw py::value_error(file + ": its suffix names no format; use " + data::kDataSuffixes);
  }
  if (!finished_ && !verdict_.empty() && verdict_ != "good") {
    throw py::value_error("the last run is not good (" + verdict_ +
                          "): it is no acquisition to write");
  }
  if (!finished_) {
    throw py::value_error(
        "there is no waveform acquisition to write: Acquire() with IOType 1 first");
  }
  Raising(file, [&] { data::WriteAcquisitionFile(file, host::AcquisitionOf(*c, *finished_)); });
}

std::optional<int64_t> Control::startedMs() const {
  if (!started_) return std::nullopt;
  return std::chrono::duration_cast<std::chrono::milliseconds>(started_->time_since_epoch())
      .count();
}

std::string Control::repr() {
  // Tested before live(), which would raise: a released control can still be printed.
  if (!control_) return "<kestrix.AnalogIO, released>";
  const std::shared_ptr<AnalogIO> c = live();
  return Raising([&] {
    const int32_t device = Setting(*c, "ActiveDevice");
    std::string board = "no board";
    // Devices are keyed by their number as text, so device 2 is looked up as "2". When none is
    // found, the text says "no board" and no error is raised.
    if (const Variant* record = c->InstalledDevices()->FindKey(std::to_string(device))) {
      board = "board " + ObjectAs<KestrixDAQDevice>(*record)->DevType;
    }
    const char* function = Setting(*c, "IOFunction") == 1 ? "send" : "acquire";
    const char* type = Setting(*c, "IOType") == 1 ? "waveform" : "single point";
    return "<kestrix.AnalogIO device " + std::to_string(device) + " (" + board + "), " + function +
           " " + type + ", channels " +
           py::repr(py::str(ToText(host::Get(*c, "ChannelString"), Locale::C())))
               .cast<std::string>() +
           ">";
  });
}

std::vector<std::string> Control::Readable() { return NamesOf(MemberKind::Get); }
std::vector<std::string> Control::Settable() { return NamesOf(MemberKind::Put); }
std::vector<std::string> Control::Methods() { return NamesOf(MemberKind::Method); }

std::vector<std::string> Control::Events() {
  std::vector<std::string> names;
  for (const MemberInfo& m : AnalogIO::EventInterface().members) names.emplace_back(m.name);
  return names;
}

std::string Control::Help(const std::string& name) {
  for (const TypeInfo* type : {&AnalogIO::Interface(), &AnalogIO::EventInterface()}) {
    for (const MemberInfo& m : type->members) {
      if (m.name == name) return std::string(m.helpString);
    }
  }
  return {};
}

// The list is built afresh on each call, so one obtained earlier does not grow or shrink with
// InstalledDevices. No boards give an empty list.
std::vector<py::object> Control::devices() {
  const std::shared_ptr<AnalogIO> c = live();
  const std::shared_ptr<Collection> boards = Raising([&] { return c->InstalledDevices(); });
  std::vector<py::object> records;
  for (int32_t i = 1; i <= boards->Count(); ++i) records.push_back(ToPython(boards->At(i)));
  return records;
}

}  // namespace kx::python
