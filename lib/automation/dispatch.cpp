/*
 * Looks up members in type information and carries calls between exceptions and error results.
 * HostInvoke and HostInvokeByName run the object's invoke inside Guarded, which turns whatever is
 * thrown into a CallResult; ValueOf goes the other way and throws the stored error again.
 */
#include "automation/dispatch.h"

#include <new>

#include "automation/text.h"

namespace kx {

std::optional<DispId> TypeInfo::idOfName(std::string_view name) const {
  for (const MemberInfo& m : members) {
    // The first match is enough, since a property's get and put share one id and the kind tells
    // them apart later.
    if (EqualsNoCase(m.name, name)) return m.id;
  }
  return std::nullopt;
}

const MemberInfo* TypeInfo::find(DispId id, MemberKind kind) const {
  for (const MemberInfo& m : members) {
    if (m.id == id && m.kind == kind) return &m;
  }
  return nullptr;
}

CallResult Guarded(const std::function<Variant()>& fn) {
  // The handlers run from specific to general: AutomationError also derives from std::exception,
  // and caught there it would lose its number and become 440.
  try {
    return CallResult{fn(), std::nullopt};
  } catch (const AutomationError& e) {
    return CallResult{Variant(), e};
  } catch (const std::bad_alloc&) {
    return CallResult{Variant(), AutomationError(err::OutOfMemory)};
  } catch (const std::exception& e) {
    const std::string what = e.what();
    return CallResult{Variant(), what.empty() ? AutomationError(err::AutomationFailure)
                                              : AutomationError(err::AutomationFailure, what)};
  } catch (...) {
    return CallResult{Variant(), AutomationError(err::AutomationFailure)};
  }
}

Variant ValueOf(CallResult r) {
  if (!r.ok()) throw *r.error;
  return std::move(r.value);
}

CallResult HostInvoke(Dispatch& object, DispId id, MemberKind kind, std::span<const Variant> args) {
  return Guarded([&] { return object.invoke(id, kind, args); });
}

CallResult HostInvokeByName(Dispatch& object, std::string_view name, MemberKind kind,
                            std::span<const Variant> args) {
  return Guarded([&] {
    const std::optional<DispId> id = object.typeInfo().idOfName(name);
    // Raised inside the guarded function, so an unknown name comes back as error 438 in the
    // result.
    if (!id) Raise(err::NotSupported);
    return object.invoke(*id, kind, args);
  });
}

}  // namespace kx
