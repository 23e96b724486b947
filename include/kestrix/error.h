#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "kestrix/export.h"

namespace kestrix {

// A failure of a call into the SDK: the control's automation error number (5 a call that
// is not allowed now, 380 a value that a property did not take, 429 a driver or control
// that cannot be created, ...) and a message that says what to do.
class KESTRIX_API Error : public std::runtime_error {
 public:
  Error(int32_t number, const std::string& message)
      : std::runtime_error(message), number_(number) {}
  int32_t number() const noexcept { return number_; }

 private:
  int32_t number_;
};

}  // namespace kestrix
