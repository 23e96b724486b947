#include "python/python_values.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "automation/error.h"
#include "python/python_record.h"

namespace kx::python {

namespace py = pybind11;

namespace {

using Owner = std::shared_ptr<const double>;

py::object ListOf(const VariantArray& array) {
  py::list items;
  for (const Variant& item : array.items) items.append(ToPython(item));
  return items;
}

py::object ObjectOf(const ObjectRef& object) {
  if (!object) return py::none();
  // The Record's thread member defaults to the current thread, so the thread that converts the
  // object is the one that may use it.
  return py::cast(Record{object});
}

// An int beyond 32 bits goes on as a double, which the setter then finds out of range;
// one beyond a double's range is an overflow before any setter runs.
Variant IntegerOf(py::handle value) {
  const py::int_ n = py::reinterpret_steal<py::int_>(PyNumber_Index(value.ptr()));
  if (!n) throw py::error_already_set();
  int overflow = 0;
  const long long v = PyLong_AsLongLongAndOverflow(n.ptr(), &overflow);
  if (overflow == 0 && v >= std::numeric_limits<int32_t>::min() &&
      v <= std::numeric_limits<int32_t>::max()) {
    return Variant(static_cast<int32_t>(v));
  }
  const double d = PyLong_AsDouble(n.ptr());
  if (d == -1.0 && PyErr_Occurred()) {
    PyErr_Clear();
    Raise(err::Overflow, "the integer is too large for any number the control holds");
  }
  return Variant(d);
}

}  // namespace

py::array ViewOf(const DoubleBuffer& buffer) {
  // The capsule needs a plain pointer, so a copy of the shared owner goes on the heap. It is
  // deleted when the last array based on the capsule is gone, which keeps the elements alive until
  // then.
  auto* owner = new Owner(buffer.owner());
  const py::capsule base(owner, [](void* p) { delete static_cast<Owner*>(p); });
  py::array_t<double> view({static_cast<py::ssize_t>(buffer.size())}, {sizeof(double)},
                           buffer.data(), base);
  // An array over a capsule base starts out writeable; clearing the flag keeps Python from
  // changing elements that the control may share.
  view.attr("setflags")(py::arg("write") = false);
  return view;
}

py::object ToPython(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty:
    case VarType::Null:
      return py::none();
    case VarType::I2:
      return py::int_(*v.get<int16_t>());
    case VarType::I4:
      return py::int_(*v.get<int32_t>());
    case VarType::R8:
      return py::float_(*v.get<double>());
    case VarType::Bool:
      return py::bool_(v.get<VBool>()->value != kFalse);
    case VarType::BStr:
      return py::str(*v.get<std::string>());
    case VarType::Object:
      return ObjectOf(*v.get<ObjectRef>());
    case VarType::VariantArray:
      return ListOf(*v.get<VariantArray>());
    case VarType::DoubleArray:
      return ViewOf(v.get<DoubleArray>()->items);
  }
  return py::none();
}

DoubleArray DoublesFrom(py::handle value) {
  using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;
  // numpy can read a text such as "1.5" as a number, so texts are refused before the conversion.
  if (py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value)) {
    throw py::type_error("a waveform is an array of numbers, not a text");
  }
  const Doubles array = Doubles::ensure(value);
  // ensure clears numpy's own error and returns a null array, so the message has to be made here.
  if (!array) {
    throw py::type_error("a waveform is a one-dimensional array of numbers; got " +
                         std::string(py::str(py::type::of(value).attr("__name__"))));
  }
  // A nested list such as [[1, 2], [3, 4]] converts without error but has 2 dimensions, and a lone
  // number has 0; both are refused here.
  if (array.ndim() != 1) {
    throw py::value_error("a waveform is a one-dimensional array; got " +
                          std::to_string(array.ndim()) + " dimensions");
  }
  // The c_style flag makes the elements contiguous, even for a source that was a strided slice, so
  // this pointer range covers them all.
  const double* first = array.data();
  return DoubleArray{0, DoubleBuffer(std::vector<double>(first, first + array.size()))};
}

Variant FromPython(py::handle value) {
  if (value.is_none()) return Variant();
  // Python's bool is the integer 1 or 0, which is what a Python program means by
  // `daq.WaitForTrigger = True`; automation's true (-1) would be refused by the setter.
  if (py::isinstance<py::bool_>(value)) return Variant(int32_t{value.cast<bool>() ? 1 : 0});
  if (py::isinstance<py::str>(value)) return Variant(value.cast<std::string>());
  if (py::isinstance<Record>(value)) return Variant(value.cast<const Record&>().object);
  // Before the number tests: a numpy array of one integer also passes for an index.
  if (py::isinstance<py::array>(value)) return Variant(DoublesFrom(value));
  if (PyFloat_Check(value.ptr())) return Variant(value.cast<double>());
  if (PyIndex_Check(value.ptr())) return IntegerOf(value);
  // numpy's scalars and anything else that is a number but no array.
  if (!py::hasattr(value, "__len__") && PyNumber_Check(value.ptr())) {
    return Variant(PyFloat_AsDouble(value.ptr()));
  }
  return Variant(DoublesFrom(value));
}

}  // namespace kx::python
