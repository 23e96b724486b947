/*
 * Keeps Python callables in lists under event names and calls them when the control raises an
 * event. Registration checks the name against the control's event interface, and delivery looks up
 * the name it is handed. An exception from a callback is parked in the site, and an automation
 * error takes its place to unwind through the control.
 */
#include "python/python_events.h"

#include "automation/text.h"
#include "core/analog_io.h"

namespace kx::python {

namespace py = pybind11;

void PythonEvents::on(const std::string& event, py::object callback) {
  const TypeInfo& source = AnalogIO::EventInterface();
  const std::optional<DispId> id = source.idOfName(event);
  if (!id) {
    std::string names;
    for (const MemberInfo& m : source.members)
      names += (names.empty() ? "" : ", ") + std::string(m.name);
    throw py::value_error(event + " is no event of the control; it has " + names);
  }
  // The key is the interface's own spelling, whatever spelling idOfName accepted, so that onEvent
  // finds it.
  const std::string name(source.find(*id, MemberKind::Method)->name);
  if (callback.is_none()) {
    callbacks_.erase(name);
    return;
  }
  if (!PyCallable_Check(callback.ptr()))
    throw py::type_error("the callback of " + name + " is not callable");
  callbacks_[name].push_back(std::move(callback));
}

void PythonEvents::onEvent(DispId, std::string_view name) {
  const auto found = callbacks_.find(name);
  if (found == callbacks_.end()) return;
  // A callback may add or remove callbacks; this event calls those it had.
  const std::vector<py::object> callbacks = found->second;
  for (const py::object& callback : callbacks) {
    try {
      callback();
    } catch (py::error_already_set& e) {
      site_.fail(std::move(e));
      // Raising here leaves the loop, so the callbacks after the failing one are not called for
      // this event.
      Raise(err::AutomationFailure, "a " + std::string(name) + " callback raised an exception");
    }
  }
}

}  // namespace kx::python
