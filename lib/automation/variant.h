#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "automation/double_buffer.h"

namespace kx {

class Dispatch;
class Variant;

// A reference to an automation object; empty for the "Nothing" reference.
// Copies share the object, as automation references do.
using ObjectRef = std::shared_ptr<Dispatch>;

// One-dimensional automation array with its lower bound. Copies copy the elements.
template <class T>
struct SafeArray {
  int32_t lower = 0;
  std::vector<T> items;

  int32_t upper() const { return lower + static_cast<int32_t>(items.size()) - 1; }
  bool operator==(const SafeArray&) const = default;
};

using VariantArray = SafeArray<Variant>;

// One-dimensional automation array of doubles with its lower bound. Copies behave as
// copies; their elements are shared until one of them is written (DoubleBuffer).
struct DoubleArray {
  int32_t lower = 0;
  DoubleBuffer items;

  int32_t upper() const { return lower + static_cast<int32_t>(items.size()) - 1; }
  bool operator==(const DoubleArray&) const = default;
};

enum class VarType { Empty, Null, I2, I4, R8, Bool, BStr, Object, VariantArray, DoubleArray };

// The automation boolean: 16 bits, true is -1 and false is 0.
struct VBool {
  int16_t value = 0;
  bool operator==(const VBool&) const = default;
};
inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;

struct EmptyValue {
  bool operator==(const EmptyValue&) const = default;
};
struct NullValue {
  bool operator==(const NullValue&) const = default;
};

class Variant {
 public:
  using Storage = std::variant<EmptyValue, NullValue, int16_t, int32_t, double, VBool, std::string,
                               ObjectRef, VariantArray, DoubleArray>;

  Variant() = default;
  Variant(int16_t v) : value_(v) {}
  Variant(int32_t v) : value_(v) {}
  Variant(double v) : value_(v) {}
  Variant(VBool v) : value_(v) {}
  // A C++ bool would otherwise become a 32-bit integer; automation booleans are made
  // with Boolean(), which stores -1 or 0.
  Variant(bool) = delete;
  Variant(std::string v) : value_(std::move(v)) {}
  Variant(const char* v) : value_(std::string(v)) {}
  Variant(ObjectRef v) : value_(std::move(v)) {}
  template <class T>
  Variant(std::shared_ptr<T> v) : value_(ObjectRef(std::move(v))) {}
  Variant(VariantArray v) : value_(std::move(v)) {}
  Variant(DoubleArray v) : value_(std::move(v)) {}

  static Variant Null() { return Variant(NullValue{}); }
  static Variant Boolean(bool b) { return Variant(VBool{b ? kTrue : kFalse}); }
  static Variant Nothing() { return Variant(ObjectRef{}); }

  VarType type() const { return static_cast<VarType>(value_.index()); }
  bool isEmpty() const { return type() == VarType::Empty; }
  bool isArray() const { return type() == VarType::VariantArray || type() == VarType::DoubleArray; }
  bool isNumeric() const;  // I2, I4, R8 or Bool

  template <class T>
  const T* get() const {
    return std::get_if<T>(&value_);
  }
  template <class T>
  T* get() {
    return std::get_if<T>(&value_);
  }

  const Storage& storage() const { return value_; }

  // Exact equality: same type and same value (objects: the same object).
  bool operator==(const Variant& other) const { return value_ == other.value_; }

 private:
  explicit Variant(NullValue v) : value_(v) {}
  Storage value_;
};

// type() reads the storage's index as a VarType, so each enumerator must name the
// alternative at its own position.
template <VarType T, class Alternative>
inline constexpr bool kStoredAs =
    std::is_same_v<std::variant_alternative_t<static_cast<size_t>(T), Variant::Storage>,
                   Alternative>;
static_assert(kStoredAs<VarType::Empty, EmptyValue> && kStoredAs<VarType::Null, NullValue> &&
              kStoredAs<VarType::I2, int16_t> && kStoredAs<VarType::I4, int32_t> &&
              kStoredAs<VarType::R8, double> && kStoredAs<VarType::Bool, VBool> &&
              kStoredAs<VarType::BStr, std::string> && kStoredAs<VarType::Object, ObjectRef> &&
              kStoredAs<VarType::VariantArray, VariantArray> &&
              kStoredAs<VarType::DoubleArray, DoubleArray> &&
              std::variant_size_v<Variant::Storage> ==
                  static_cast<size_t>(VarType::DoubleArray) + 1);

// The automation name of a variant type ("Empty", "Integer", "Long", "Double", ...).
const char* TypeName(VarType t);

}  // namespace kx
