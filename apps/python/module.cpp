// The `kestrix` Python module's extension: the control, its records, and the names of its
// interface, which the package's Python side turns into attributes.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "comedi/comedi_status.h"
#include "devices/records.h"
#include "files/replace_file.h"
#include "host/setting_check.h"
#include "python/python_control.h"
#include "python/python_errors.h"
#include "python/python_record.h"
#include "python/python_stream.h"

namespace py = pybind11;
using kx::python::Control;
using kx::python::Record;
using kx::python::Stream;
using kx::python::StreamBlock;

PYBIND11_MODULE(_kestrix, m) {
  m.doc() = "The KestrixDAQ control, AnalogIO, as a host embeds it.";

  py::class_<Stream>(m, "Stream").def("next", &Stream::next).def("close", &Stream::close);
  py::class_<StreamBlock>(m, "Block", "One block of a recording (AnalogIO.stream).")
      .def_readonly("first", &StreamBlock::first,
                    "The index of the block's first sample of each channel in the recording.")
      .def_readonly("volts", &StreamBlock::volts,
                    "The volts, channels x samples in the order of Channels (read-only).")
      .def_readonly("deltaT", &StreamBlock::deltaT, "Seconds between two conversions of the scan.")
      .def("times", &StreamBlock::times,
           "When each sample was converted, in seconds after the recording's first conversion.")
      .def("__repr__", [](const StreamBlock& b) {
        return "<kestrix.Block first=" + std::to_string(b.first) + ", " +
               std::to_string(b.volts.shape(0)) + " x " + std::to_string(b.volts.shape(1)) +
               " volts>";
      });
  m.def("status_message", &kx::DriverStatusMessage, py::arg("status"));

  py::class_<Record>(m, "Record")
      .def("_get", &Record::get)
      .def("_put", &Record::put)
      .def("_names", &Record::names)
      .def("__repr__", &Record::repr)
      .def("__eq__", [](const Record& a, const Record& b) { return a.same(b); })
      .def("__hash__", &Record::hash);

  py::class_<Control>(m, "Control")
      .def(py::init<const std::string&, const std::string&>(), py::arg("driver"),
           py::arg("file") = "")
      .def("set_owner", &Control::setOwner)
      .def("get", &Control::get)
      .def("put", &Control::put)
      .def("call", &Control::call, py::arg("name"), py::arg("timeout") = py::none())
      .def("send", &Control::send, py::arg("data") = py::none(), py::arg("timeout") = py::none())
      .def("channel_keys", &Control::channelKeys)
      .def("channel", &Control::channel)
      .def("read", &Control::read)
      .def("times", &Control::times)
      .def("devices", &Control::devices)
      .def_property_readonly("status", &Control::status)
      .def("save", &Control::save)
      .def("write", &Control::write)
      .def("record", &Control::record, py::arg("file"), py::arg("seconds"), py::arg("samples"),
           py::arg("replace"))
      .def("stream", &Control::stream, py::arg("seconds"), py::arg("samples"),
           py::keep_alive<0, 1>())
      .def_property_readonly("started_ms", &Control::startedMs)
      .def("release", &Control::release)
      .def_property_readonly("released", &Control::released)
      .def_property_readonly("verdict", &Control::verdict)
      .def("__repr__", &Control::repr);

  m.def(
      "write_file",
      [](const std::string& file, const py::bytes& bytes) {
        try {
          kx::files::ReplaceFile(file, std::string_view(bytes));
        } catch (const kx::AutomationError& e) {
          kx::python::ThrowPython(e, file);
        }
      },
      "Replaces FILE with BYTES so that a failure at any point leaves the previous file "
      "whole, as every file of the project is written.");

  m.attr("READABLE") = Control::Readable();
  m.attr("SETTABLE") = Control::Settable();
  m.attr("METHODS") = Control::Methods();
  m.attr("EVENTS") = Control::Events();
  m.attr("OUTPUT_VOLTS") = kx::host::kOutputVolts;
  m.def("help_of", &Control::Help, "The help string of a member of the control's interface.");
  std::vector<std::string> fields;
  for (const kx::MemberInfo& member : kx::KestrixDAQDevice::Interface().members) {
    if (member.kind == kx::MemberKind::Get) fields.emplace_back(member.name);
  }
  m.attr("DEVICE_FIELDS") = fields;
}
