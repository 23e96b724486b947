#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <thread>
#include <vector>

#include "automation/variant.h"

namespace kx::python {

// A record of the control (a channel, a device) or any other automation object, reached
// late-bound by the names of its own interface, as `daq.Channels["0"].Data`. Like its
// control it is used from the thread that reached it, the one that runs the control's
// operations, which write the records.
struct Record {
  ObjectRef object;
  std::thread::id thread = std::this_thread::get_id();

  pybind11::object get(const std::string& name) const;
  void put(const std::string& name, pybind11::handle value) const;
  // The names of its properties, in the order of its interface.
  std::vector<std::string> names() const;
  std::string repr() const;
  // Two Records are equal when they reach the same object, as `in` asks of a collection.
  bool same(const Record& other) const;
  size_t hash() const;

 private:
  void checkThread() const;
};

}  // namespace kx::python
