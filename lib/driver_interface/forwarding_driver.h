#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "driver_interface/driver.h"

namespace kx {

// An array argument, by its number of elements: its content is the caller's buffer.
struct ArraySize {
  size_t count;
};

// An output argument, which the caller did not give a value.
struct OutputArg {};

// One argument of a call that was passed on, as the caller gave it: a scalar or a text
// by its value, an array by its size, a list (channels, gains) in full.
using DriverArg =
    std::variant<int32_t, double, std::string_view, ArraySize, std::span<const int16_t>, OutputArg>;

// A call that was passed on: the operation's name and its arguments in order.
struct DriverCall {
  std::string_view name;
  std::span<const DriverArg> args;
};

// Passes every call on to another driver, which must outlive it. A driver that watches
// or records the calls builds on it and overrides the hooks, or the few operations it
// treats otherwise.
class ForwardingDriver : public Driver {
 public:
  explicit ForwardingDriver(Driver& inner) : inner_(inner) {}

  KX_DRIVER_OVERRIDES

 protected:
  // Sees every board call once the inner driver has returned, and returns the status
  // that the caller gets.
  virtual int16_t returned(const DriverCall&, int16_t status) { return status; }
  // Sees every error report once the inner driver has made it. The report's result
  // means nothing and reaches the caller unchanged.
  virtual void reported(const DriverCall&) {}
  Driver& inner() { return inner_; }

 private:
  Driver& inner_;
};

}  // namespace kx
