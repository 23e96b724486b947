#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace kx {

// The standard automation error numbers that the library raises.
namespace err {
inline constexpr int32_t InvalidCall = 5;             // "Invalid procedure call or argument"
inline constexpr int32_t Overflow = 6;                // "Overflow"
inline constexpr int32_t OutOfMemory = 7;             // "Out of memory"
inline constexpr int32_t SubscriptRange = 9;          // "Subscript out of range"
inline constexpr int32_t TypeMismatch = 13;           // "Type mismatch"
inline constexpr int32_t InvalidPropertyValue = 380;  // "Invalid property value"
inline constexpr int32_t ObjectRequired = 424;        // "Object required"
inline constexpr int32_t CannotCreate = 429;          // "ActiveX component can't create object"
inline constexpr int32_t NotSupported = 438;  // "Object doesn't support this property or method"
inline constexpr int32_t AutomationFailure = 440;  // "Automation error"
inline constexpr int32_t WrongArguments =
    450;  // "Wrong number of arguments or invalid property assignment"
inline constexpr int32_t DuplicateKey =
    457;  // "This key is already associated with an element of this collection"
inline constexpr int32_t Busy = 32764;          // an operation runs and another was asked for
inline constexpr int32_t NotAvailable = 32765;  // a member whose behaviour is not built
}  // namespace err

// The standard description of an automation error number ("" for one of our own).
std::string StandardDescription(int32_t number);

// The one error type that crosses the automation boundary: a number and a description
// that a user can act on. Inside the library it travels as a C++ exception; the
// dispatch layer hands it to hosts as an error result.
class AutomationError : public std::exception {
 public:
  explicit AutomationError(int32_t number);
  AutomationError(int32_t number, std::string description);

  int32_t number() const { return number_; }
  const std::string& description() const { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  int32_t number_;
  std::string description_;
};

[[noreturn]] void Raise(int32_t number);
[[noreturn]] void Raise(int32_t number, std::string description);

}  // namespace kx
