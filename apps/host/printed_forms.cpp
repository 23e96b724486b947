/*
 * Writes a variant as text, its type name before its value. Arrays go through ArrayForm, which
 * calls ElementForm for each element shown; that may call PrintedForm again, so an array inside an
 * array prints with its own bounds and its own limit on elements.
 */
#include "host/printed_forms.h"

#include <algorithm>

#include "automation/convert.h"
#include "automation/dispatch.h"
#include "log/log_line.h"

namespace kx::host {

namespace {

// Arrays show at most this many elements; the rest is written as "...".
constexpr size_t kShownElements = 10;

// ArrayForm picks between the two overloads by the array's element type.
std::string ElementForm(double v) { return FormatDouble(v); }

// Numbers of a variant array print as numbers; anything else with its type.
std::string ElementForm(const Variant& v) {
  // Numbers pass through a double, so the type of a numeric element is not visible in the output.
  return v.isNumeric() ? FormatDouble(ToR8(v, Locale::C())) : PrintedForm(v);
}

// Of 12 elements the first 10 are written, followed by ", ..."; exactly 10 are written without the
// dots. The bounds are those of the whole array.
template <class A>
std::string ArrayForm(const A& a) {
  std::string s = "ARRAY " + std::to_string(a.lower) + ".." + std::to_string(a.upper()) + " [";
  const size_t shown = std::min(a.items.size(), kShownElements);
  for (size_t i = 0; i < shown; ++i) {
    if (i > 0) s += ", ";
    s += ElementForm(a.items[i]);
  }
  if (a.items.size() > shown) s += ", ...";
  return s + "]";
}

}  // namespace

const char* PrintedBool(bool b) { return b ? "true" : "false"; }

std::string PrintedForm(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty:
      return "EMPTY";
    case VarType::Null:
      return "NULL";
    case VarType::I2:
      return "I2 " + std::to_string(*v.get<int16_t>());
    case VarType::I4:
      return "I4 " + std::to_string(*v.get<int32_t>());
    case VarType::R8:
      return "R8 " + FormatDouble(*v.get<double>());
    case VarType::Bool:
      return std::string("BOOL ") + PrintedBool(v.get<VBool>()->value != 0);
    case VarType::BStr:
      return "BSTR " + QuoteText(*v.get<std::string>());
    case VarType::Object: {
      // The reference is tested first because Nothing has no object to ask for a class name.
      const ObjectRef& o = *v.get<ObjectRef>();
      return o ? "OBJECT " + std::string(o->className()) : "NOTHING";
    }
    case VarType::VariantArray:
      return ArrayForm(*v.get<VariantArray>());
    case VarType::DoubleArray:
      return ArrayForm(*v.get<DoubleArray>());
  }
  // Reached only for a type outside the cases above; the function must still return a string.
  return "EMPTY";
}

}  // namespace kx::host
