/*
 * Pairs automation error numbers with their standard texts and throws them as AutomationError.
 * Given a number alone, the error takes its text from StandardDescription; given a description, it
 * keeps the caller's words.
 */
#include "automation/error.h"

#include <utility>

namespace kx {

std::string StandardDescription(int32_t number) {
  switch (number) {
    case err::InvalidCall:
      return "Invalid procedure call or argument";
    case err::Overflow:
      return "Overflow";
    case err::OutOfMemory:
      return "Out of memory";
    case err::SubscriptRange:
      return "Subscript out of range";
    case err::TypeMismatch:
      return "Type mismatch";
    case err::InvalidPropertyValue:
      return "Invalid property value";
    case err::ObjectRequired:
      return "Object required";
    case err::CannotCreate:
      return "ActiveX component can't create object";
    case err::NotSupported:
      return "Object doesn't support this property or method";
    case err::AutomationFailure:
      return "Automation error";
    case err::WrongArguments:
      return "Wrong number of arguments or invalid property assignment";
    case err::DuplicateKey:
      return "This key is already associated with an element of this collection";
    default:
      // Busy and NotAvailable end up here, so a caller that wants text with them passes its own
      // description.
      return "";
  }
}

// The text is built now and stored, so what() can return a pointer into it without allocating;
// that pointer is valid only while the error object lives.
AutomationError::AutomationError(int32_t number)
    : number_(number), description_(StandardDescription(number)) {}

AutomationError::AutomationError(int32_t number, std::string description)
    : number_(number), description_(std::move(description)) {}

void Raise(int32_t number) { throw AutomationError(number); }

void Raise(int32_t number, std::string description) {
  throw AutomationError(number, std::move(description));
}

}  // namespace kx
