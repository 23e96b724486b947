#pragma once

#include <hdf5.h>

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "data/acquisition_view.h"

namespace kx::data::hdf5 {

// The error of a write that failed, where the system said why (a full disk): the
// messages name the cause rather than the library's step.
[[noreturn]] void Failed(const char* what);

// The HDF5 library's results, checked: a negative one throws std::runtime_error naming
// what failed.
template <class T>
T Check(T result, const char* what) {
  if (result < 0) Failed(what);
  return result;
}

// A handle of the HDF5 library, closed by the call that fits its kind.
class Handle {
 public:
  Handle(hid_t id, herr_t (*close)(hid_t), const char* what)
      : id_(Check(id, what)), close_(close) {}
  ~Handle() {
    if (id_ >= 0) close_(id_);
  }
  Handle(Handle&& other) noexcept : id_(std::exchange(other.id_, -1)), close_(other.close_) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  hid_t get() const { return id_; }
  // Closes it now, reporting what a late write shows only here.
  void close(const char* what) { Check(close_(std::exchange(id_, -1)), what); }

 private:
  hid_t id_;
  herr_t (*close_)(hid_t);
};

// A space of these dimensions (none: a scalar), with these largest ones (none: fixed).
Handle Space(const std::vector<hsize_t>& dims, const std::vector<hsize_t>& most = {});

// The library reports failures through its results only: nothing is printed, and it
// leaves no clean-up to the end of the process. Called before any other of its calls.
void Quiet();

// The group /acquisition of a new file.
Handle AcquisitionGroup(hid_t file);

// Describes the dataset of volts with the run's attributes: sample_rate, DeltaT,
// channel_keys, channel_names, channel_numbers, gains, units, time_units, board,
// board_type_code, the trigger's settings and, where the host knows it, first_conversion.
void Describe(hid_t dataset, const AcquisitionView& view);

// After a write that failed, what the library still holds for `file` (dirty chunks, a
// count, an extent, a chunk index that name the data it could not write) must neither
// reach the file, which stays as its last flush left it, nor fail again: a close that
// fails leaves the library with a file it can no longer close, which ends the process
// when the library shuts down. The library's descriptor of the file is pointed at an
// anonymous file in memory (the null device refuses the truncation of a close), so that
// what it writes from then on goes nowhere and its closes succeed.
void Discard(hid_t file) noexcept;

// Discards the file when the scope it guards is left by an exception. Declared after
// the handles of that scope, it runs before they close.
class DiscardOnFailure {
 public:
  explicit DiscardOnFailure(hid_t file) : file_(file) {}
  ~DiscardOnFailure() {
    if (std::uncaught_exceptions() > exceptions_) Discard(file_);
  }
  DiscardOnFailure(const DiscardOnFailure&) = delete;
  DiscardOnFailure& operator=(const DiscardOnFailure&) = delete;

 private:
  hid_t file_;
  int exceptions_ = std::uncaught_exceptions();
};

// Writes a number into a new scalar attribute of `owner`.
void AddCount(hid_t owner, const char* name, int64_t value);

}  // namespace kx::data::hdf5
