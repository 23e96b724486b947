#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "automation/variant.h"

namespace kx::python {

// An automation value as Python sees it: None, bool, int, float, str, a Record for an
// object, a list for an array of variants, and a read-only numpy view for an array of
// doubles.
pybind11::object ToPython(const Variant& v);

// A read-only float64 array over the elements, without a copy: its base holds the
// buffer's owner, so that the view stays valid and unchanged whatever the control does
// with the array afterwards.
pybind11::array ViewOf(const DoubleBuffer& buffer);

// A Python value as an automation value: None is Empty, a bool the integer 1 or 0, an int a
// 32-bit integer (a double beyond that range, for the setter to judge), a float a
// double, a str a string, a Record its object, and anything else array-like a
// DoubleArray. Raises TypeError for what is none of these, and "Overflow" (6) for an int
// beyond a double's range.
Variant FromPython(pybind11::handle value);

// A one-dimensional array-like of numbers (numpy of any numeric type, a list, ...) as
// the doubles of a waveform, converted by numpy in one pass. Raises TypeError or
// ValueError naming what is wrong.
DoubleArray DoublesFrom(pybind11::handle value);

}  // namespace kx::python
