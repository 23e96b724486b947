/*
 * Classifies and names variants by the type tag of the stored alternative, never by the value
 * held.
 */
#include "automation/variant.h"

namespace kx {

// A Bool counts as a number here; a string does not, even one such as "12".
bool Variant::isNumeric() const {
  switch (type()) {
    case VarType::I2:
    case VarType::I4:
    case VarType::R8:
    case VarType::Bool:
      return true;
    default:
      return false;
  }
}

const char* TypeName(VarType t) {
  switch (t) {
    case VarType::Empty:
      return "Empty";
    case VarType::Null:
      return "Null";
    case VarType::I2:
      return "Integer";
    case VarType::I4:
      return "Long";
    case VarType::R8:
      return "Double";
    case VarType::Bool:
      return "Boolean";
    case VarType::BStr:
      return "String";
    case VarType::Object:
      return "Object";
    case VarType::VariantArray:
      return "Variant()";
    case VarType::DoubleArray:
      return "Double()";
  }
  // Reached only by a value outside the enumerators, as each of them returns above.
  return "Unknown";
}

}  // namespace kx
