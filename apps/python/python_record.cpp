#include "python/python_record.h"

#include <stdexcept>

#include "automation/dispatch.h"
#include "host/late_bound.h"
#include "python/python_errors.h"
#include "python/python_values.h"

namespace kx::python {

namespace py = pybind11;

void Record::checkThread() const {
  if (std::this_thread::get_id() != thread) {
    throw std::runtime_error(
        "a record of a kestrix control is used only from the thread that "
        "reached it, the one its control runs on");
  }
}

py::object Record::get(const std::string& name) const {
  checkThread();
  // Python's hasattr, and getattr with a default, take only AttributeError to mean a missing
  // member, so an unknown name is sorted out before the automation call.
  if (!object->typeInfo().idOfName(name)) {
    throw py::attribute_error(std::string(object->className()) + " has no member " + name);
  }
  try {
    return ToPython(host::Get(*object, name));
  } catch (const AutomationError& e) {
    ThrowPython(e);
  }
}

void Record::put(const std::string& name, py::handle value) const {
  checkThread();
  try {
    const Variant v = FromPython(value);
    if (v.type() == VarType::Object) {
      host::PutRef(*object, name, v);
    } else {
      host::Put(*object, name, v);
    }
  } catch (const AutomationError& e) {
    ThrowPython(e);
  }
}

std::vector<std::string> Record::names() const {
  std::vector<std::string> names;
  for (const MemberInfo& m : object->typeInfo().members) {
    if (m.kind == MemberKind::Get) names.emplace_back(m.name);
  }
  return names;
}

bool Record::same(const Record& other) const { return object == other.object; }

size_t Record::hash() const { return std::hash<const void*>()(object.get()); }

std::string Record::repr() const {
  std::string text = std::string(object->className()) + "(";
  const char* separator = "";
  for (const std::string& name : names()) {
    // Reading through get applies the thread check here too, and one property that cannot be read
    // fails the whole text.
    text += separator + name + "=" + py::repr(get(name)).cast<std::string>();
    separator = ", ";
  }
  return text + ")";
}

}  // namespace kx::python
