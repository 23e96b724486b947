/*
 * Calls members of automation objects by name or, for a collection's Item and Count, by fixed
 * DISPID. Each call's outcome goes through ValueOf, and results that must be objects go on through
 * ObjectIn.
 */
#include "host/late_bound.h"

#include "automation/convert.h"
#include "automation/error.h"

namespace kx::host {

namespace {

// The standard collection's members.
constexpr DispId kItemId = 0;
constexpr DispId kCountId = 2;

// A value of another type gives a null pointer and Nothing gives an empty reference; both raise
// the same error, so callers need not test the result.
ObjectRef ObjectIn(const Variant& v) {
  const ObjectRef* o = v.get<ObjectRef>();
  if (!o || !*o) Raise(err::ObjectRequired);
  return *o;
}

}  // namespace

Variant Get(Dispatch& object, std::string_view name) {
  return ValueOf(HostInvokeByName(object, name, MemberKind::Get, {}));
}

void Put(Dispatch& object, std::string_view name, const Variant& value) {
  // A put has no result to use; ValueOf is called for the error it raises when the call failed.
  ValueOf(HostInvokeByName(object, name, MemberKind::Put, std::span(&value, 1)));
}

void PutRef(Dispatch& object, std::string_view name, const Variant& reference) {
  ValueOf(HostInvokeByName(object, name, MemberKind::PutRef, std::span(&reference, 1)));
}

Variant Call(Dispatch& object, std::string_view name) {
  return ValueOf(HostInvokeByName(object, name, MemberKind::Method, {}));
}

ObjectRef GetObject(Dispatch& object, std::string_view name) { return ObjectIn(Get(object, name)); }

ObjectRef ItemOf(Dispatch& collection, const Variant& index) {
  return ObjectIn(
      ValueOf(HostInvoke(collection, kItemId, MemberKind::Method, std::span(&index, 1))));
}

int32_t CountOf(Dispatch& collection) {
  // The count is converted rather than read as I4, so a collection may report it in another
  // numeric type.
  return ToI4(ValueOf(HostInvoke(collection, kCountId, MemberKind::Get, {})), Locale::C());
}

}  // namespace kx::host
