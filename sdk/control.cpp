// The control's life, its properties and its run.
#include "kestrix/control.h"

#include "automation/property_bag.h"
#include "control_state.h"
#include "core/identifiers.h"
#include "host/document_file.h"
#include "host/face_access.h"
#include "host/late_bound.h"
#include "host/new_control.h"
#include "host/run_verdict.h"
#include "host/setting_check.h"
#include "translated.h"
#include "values.h"

namespace kestrix {

namespace {

std::unique_ptr<Control::State> Chosen(std::string_view driver) {
  auto state = std::make_unique<Control::State>();
  sdk::Translated([&] {
    const kx::host::DriverForm form = kx::host::ParseDriverForm(driver);
    state->drivers.choose(form.kind, form.file);
  });
  return state;
}

Verdict VerdictOf(const kx::host::RunVerdict& run) {
  Verdict verdict;
  verdict.good = run.good();
  verdict.reason = kx::host::VerdictReason(run);
  for (const kx::host::FailedCall& call : run.failedCalls)
    verdict.failedCalls.push_back({call.call, call.status, call.message});
  verdict.stopped = static_cast<StopFrom>(run.stopped);
  verdict.samples = run.samples;
  verdict.unvouched = run.unvouched;
  verdict.status = run.status;
  return verdict;
}

}  // namespace

static_assert(static_cast<int>(StopFrom::Host) == static_cast<int>(kx::host::StopFrom::Host) &&
              static_cast<int>(StopFrom::Face) == static_cast<int>(kx::host::StopFrom::Face));

kx::AnalogIO& Control::State::live() {
  if (std::this_thread::get_id() != thread) {
    throw Error(kx::err::InvalidCall,
                "a kestrix::Control is used only from the thread that created it, which makes "
                "every board call");
  }
  return *control;
}

Control::Control(std::unique_ptr<State> state) : state_(std::move(state)) {
  state_->control->events().connect(state_->callbacks);
}

Control Control::New(std::string_view driver) {
  std::unique_ptr<State> state = Chosen(driver);
  state->control = sdk::Translated([&] { return kx::host::NewControl(state->site); });
  return Control(std::move(state));
}

Control Control::Open(const std::string& file, std::string_view driver) {
  std::unique_ptr<State> state = Chosen(driver);
  sdk::Translated([&] {
    kx::host::ControlSettings settings = kx::host::LoadControlSettings(file, state->name);
    state->name = std::move(settings.name);
    state->control = kx::AnalogIO::Create(state->site);
    state->control->ReadProperties(kx::MemoryPropertyBag(settings.entries));
  });
  return Control(std::move(state));
}

Control::Control(Control&&) noexcept = default;
Control& Control::operator=(Control&&) noexcept = default;
Control::~Control() = default;

void Control::set(std::string_view name, const Value& value) {
  kx::AnalogIO& control = state_->live();
  sdk::Translated([&] { kx::host::SetChecked(control, name, sdk::ToVariant(value)); });
}

Value Control::get(std::string_view name) const {
  kx::AnalogIO& control = state_->live();
  return sdk::FromVariant(sdk::Translated([&] { return kx::host::Get(control, name); }), name);
}

Verdict Control::run() {
  kx::AnalogIO& control = state_->live();
  sdk::Translated([&] {
    kx::host::CheckOperation(control);
    control.Acquire();
  });
  state_->callbacks->rethrow();
  // The site judged the run as it ended; a run refused because one is running (a call
  // from an event's callback) never started.
  const std::optional<kx::host::RunVerdict>& last = state_->site.judge().last();
  if (!last) throw Error(kx::err::InvalidCall, "no run started: an operation is running already");
  return VerdictOf(*last);
}

// The driver was opened when the control was created: from here, it is only read.
void Control::requestStop() noexcept {
  kx::host::RequestStop(state_->site, state_->site.judge().driver(), kx::host::StopFrom::Host);
}

std::string Control::status() const {
  kx::AnalogIO& control = state_->live();
  return kx::host::ElementOf(control.faceForm(), "lblStatus").caption();
}

void Control::on(Event event, std::function<void()> callback) {
  state_->live();
  state_->callbacks->add(event, std::move(callback));
}

void Control::save(const std::string& file) const {
  kx::AnalogIO& control = state_->live();
  sdk::Translated([&] {
    kx::MemoryPropertyBag bag;
    control.WriteProperties(bag);
    kx::host::Document doc = kx::host::ExistingDocument(file);
    doc.put({state_->name, std::string(kx::kAnalogIOClassId), bag.entries()});
    kx::host::SaveDocument(file, doc);
  });
}

}  // namespace kestrix
