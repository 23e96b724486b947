#include "values.h"

#include <string>
#include <type_traits>

#include "automation/error.h"
#include "kestrix/error.h"

namespace kestrix::sdk {

kx::Variant ToVariant(const Value& value) {
  return std::visit(
      []<class T>(const T& v) -> kx::Variant {
        if constexpr (std::is_same_v<T, std::monostate>) {
          return {};
        } else if constexpr (std::is_same_v<T, bool>) {
          return kx::Variant::Boolean(v);
        } else {
          return kx::Variant(v);
        }
      },
      value);
}

Value FromVariant(const kx::Variant& variant, std::string_view name) {
  if (const auto* v = variant.get<int16_t>()) return *v;
  if (const auto* v = variant.get<int32_t>()) return *v;
  if (const auto* v = variant.get<double>()) return *v;
  if (const auto* v = variant.get<kx::VBool>()) return v->value != kx::kFalse;
  if (const auto* v = variant.get<std::string>()) return *v;
  if (variant.isEmpty() || variant.type() == kx::VarType::Null) return std::monostate{};
  throw Error(kx::err::TypeMismatch, std::string(name) +
                                         " holds an object or an array, which a Value cannot "
                                         "hold: read the channels with channels()");
}

}  // namespace kestrix::sdk
