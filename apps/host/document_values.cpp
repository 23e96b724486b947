/*
 * Converts variants to and from JSON entries that carry a type name beside the value. EncodeValue
 * and DecodeValue choose by that type and call themselves again for the elements of a variant
 * array, while an array of doubles holds bare numbers or the strings for non-finite ones. A shape,
 * type or range that does not match ends in DocumentProblem, whose text starts with the caller's
 * name for the entry. Both directions share the array type names and the non-finite strings, so a
 * change to one of these constants also changes which documents can be read.
 */
#include "host/document_values.h"

#include <cmath>
#include <limits>
#include <optional>

namespace kx::host {

namespace {

constexpr const char* kDoubleArrayType = "R8 ARRAY";
constexpr const char* kVariantArrayType = "VARIANT ARRAY";

// JSON has no literal for these, so they are written as strings.
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";

[[noreturn]] void Problem(const std::string& what, const std::string& problem) {
  throw DocumentProblem(what + ": " + problem);
}

// Does not return, so DecodeValue may end with this call instead of a return statement.
[[noreturn]] void Misfit(const std::string& what, const std::string& type) {
  Problem(what, "the value does not fit the type " + type);
}

// Yields a JSON string for the three non-finite values, because the JSON library would write them
// as null, and a JSON number for the rest.
Json EncodeDouble(double d) {
  if (std::isnan(d)) return kNaN;
  if (std::isinf(d)) return d > 0 ? kInfinity : kMinusInfinity;
  return d;
}

// A number, or nothing for a value that is not one. The reader refuses numbers beyond
// the range of a double, so every number here is finite.
std::optional<double> DecodeDouble(const ReadJson& j) {
  // Whole numbers are accepted too: 7 is read as 7.0.
  if (j.is_number()) return j.get<double>();
  // The strings must match exactly, case included; "nan" is not a number here.
  if (j == kNaN) return std::numeric_limits<double>::quiet_NaN();
  if (j == kInfinity) return std::numeric_limits<double>::infinity();
  if (j == kMinusInfinity) return -std::numeric_limits<double>::infinity();
  return std::nullopt;
}

// Reads a whole number into T, or gives nothing when it is out of range or written with a
// fraction: for int16_t both 32768 and 7.0 are refused.
template <class T>
std::optional<T> DecodeWhole(const ReadJson& j) {
  // The unsigned test comes first because is_number_integer() is also true for unsigned numbers.
  // Read as int64_t, 18446744073709551615 would turn into -1 and pass the range check.
  if (j.is_number_unsigned()) {
    const uint64_t u = j.get<uint64_t>();
    if (u <= static_cast<uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(u);
  } else if (j.is_number_integer()) {
    const int64_t i = j.get<int64_t>();
    if (i >= std::numeric_limits<T>::min() && i <= std::numeric_limits<T>::max()) {
      return static_cast<T>(i);
    }
  }
  return std::nullopt;
}

// The members are added in the order type, lower, value, and the ordered JSON keeps them so in the
// document.
template <class A, class F>
void EncodeArray(const A& a, Json& out, const char* type, F encodeItem) {
  out["type"] = type;
  out["lower"] = a.lower;
  Json items = Json::array();
  for (const auto& item : a.items) items.push_back(encodeItem(item));
  out["value"] = std::move(items);
}

// A is the array type and T its element type. decodeItem receives each element with a name that
// extends `what`, so a problem inside nested arrays tells the path to it, as in "x, element 2,
// element 0".
template <class A, class T, class F>
Variant DecodeArray(const ReadJson& in, const std::string& what, F decodeItem) {
  A a;
  const auto bound = in.find("lower");
  // A bound that is absent, fractional or beyond 32 bits gives nothing here, and all of them end
  // in the same problem.
  const std::optional<int32_t> lower =
      bound != in.end() ? DecodeWhole<int32_t>(*bound) : std::nullopt;
  if (!lower) Problem(what, "an array needs a whole-number \"lower\" bound");
  a.lower = *lower;
  const auto value = in.find("value");
  if (value == in.end() || !value->is_array()) {
    Problem(what, "the value of an array must be a list");
  }
  const ReadJson& items = *value;
  // The upper bound is lower + size - 1 and must fit an int32_t. Comparing size - 1 with the room
  // above the lower bound, in 64 bits, avoids overflow. With lower 2147483646 the room is 1: two
  // elements pass, three are refused. An empty list gives -1 and passes with any lower bound.
  const int64_t room = int64_t{std::numeric_limits<int32_t>::max()} - a.lower;
  if (static_cast<int64_t>(items.size()) - 1 > room) {
    Problem(what, "the array's upper bound does not fit 32 bits");
  }
  std::vector<T> decoded;
  decoded.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    decoded.push_back(decodeItem(items[i], what + ", element " + std::to_string(i)));
  }
  a.items = std::move(decoded);
  return Variant(std::move(a));
}

// The value that a type needs, or a problem saying which.
const ReadJson& ValueOf(const ReadJson& in, const std::string& what, const std::string& type) {
  const auto value = in.find("value");
  if (value == in.end()) Problem(what, "an entry of type " + type + " needs a value");
  return *value;
}

}  // namespace

void EncodeValue(const Variant& v, Json& out, const std::string& what) {
  switch (v.type()) {
    case VarType::Empty:
      out["type"] = "EMPTY";
      return;
    case VarType::Null:
      out["type"] = "NULL";
      return;
    case VarType::I2:
      out["type"] = "I2";
      out["value"] = *v.get<int16_t>();
      return;
    case VarType::I4:
      out["type"] = "I4";
      out["value"] = *v.get<int32_t>();
      return;
    case VarType::R8:
      out["type"] = "R8";
      out["value"] = EncodeDouble(*v.get<double>());
      return;
    case VarType::Bool:
      out["type"] = "BOOL";
      out["value"] = v.get<VBool>()->value != 0;
      return;
    case VarType::BStr:
      out["type"] = "BSTR";
      out["value"] = *v.get<std::string>();
      return;
    case VarType::Object:
      // Only an empty reference can be written; it becomes NOTHING, which DecodeValue turns back
      // into Variant::Nothing().
      if (*v.get<ObjectRef>()) Problem(what, "an object cannot be saved in a document");
      out["type"] = "NOTHING";
      return;
    case VarType::DoubleArray:
      EncodeArray(*v.get<DoubleArray>(), out, kDoubleArrayType, EncodeDouble);
      return;
    case VarType::VariantArray:
      // Each item becomes an object with its own type, so an array may mix types and hold further
      // arrays. A problem in an item is reported under the name of the whole array, without the
      // item's index.
      EncodeArray(*v.get<VariantArray>(), out, kVariantArrayType, [&](const Variant& item) {
        Json j = Json::object();
        EncodeValue(item, j, what);
        return j;
      });
      return;
  }
}

Variant DecodeValue(const ReadJson& in, const std::string& what) {
  if (!in.is_object()) Problem(what, "a value must be an object with a \"type\"");
  const auto typeMember = in.find("type");
  if (typeMember == in.end() || !typeMember->is_string()) {
    Problem(what, "the \"type\" is missing");
  }
  const std::string& type = typeMember->get_ref<const std::string&>();

  // These types carry no value. An absent or null "value" is accepted, but anything else is
  // refused rather than silently dropped.
  if (type == "EMPTY" || type == "NULL" || type == "NOTHING") {
    const auto value = in.find("value");
    if (value != in.end() && !value->is_null()) Misfit(what, type);
    if (type == "EMPTY") return Variant();
    return type == "NULL" ? Variant::Null() : Variant::Nothing();
  }
  if (type == kDoubleArrayType) {
    return DecodeArray<DoubleArray, double>(
        in, what, [](const ReadJson& item, const std::string& where) {
          const std::optional<double> d = DecodeDouble(item);
          if (!d) Problem(where, "an element of an R8 ARRAY must be a number");
          return *d;
        });
  }
  // DecodeValue serves as its own element decoder, which is how nested arrays are read.
  if (type == kVariantArrayType) return DecodeArray<VariantArray, Variant>(in, what, DecodeValue);

  // The value is looked up before the type name is known to be valid, so an unknown type without a
  // value is reported as lacking its value.
  const ReadJson& value = ValueOf(in, what, type);
  if (type == "I2") {
    // When the value does not fit, this branch and its siblings return nothing and fall through to
    // the Misfit at the end.
    if (const auto i = DecodeWhole<int16_t>(value)) return Variant(*i);
  } else if (type == "I4") {
    if (const auto i = DecodeWhole<int32_t>(value)) return Variant(*i);
  } else if (type == "R8") {
    if (const auto d = DecodeDouble(value)) return Variant(*d);
  } else if (type == "BOOL") {
    if (value.is_boolean()) return Variant::Boolean(value.get<bool>());
  } else if (type == "BSTR") {
    if (value.is_string()) return Variant(value.get<std::string>());
  } else {
    Problem(what, "unknown type \"" + type + "\"");
  }
  // Reached when a known type was given a value it cannot hold, such as I2 with 40000; an unknown
  // type has already raised its own problem.
  Misfit(what, type);
}

}  // namespace kx::host
