#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "automation/error.h"
#include "automation/variant.h"

namespace kx {

using DispId = int32_t;

enum class MemberKind { Get, Put, PutRef, Method };

// A fixed class or interface identifier, written in the registry form
// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}". Documents store these, so they never change.
using Guid = std::string_view;

// One row of an interface table.
struct MemberInfo {
  std::string_view name;
  DispId id = 0;
  MemberKind kind = MemberKind::Get;
  int slot = 0;  // position in the interface, 1-based; 0 for dispatch-only
  int32_t helpContext = 0;
  std::string_view helpString;
  VarType result = VarType::Empty;  // the variant type a get or a method returns
  int parameters = 0;               // arguments a method takes (a put takes one)
  int optional = 0;                 // how many of the last parameters a caller may leave out
};

// Type information of one interface, as hosts read it.
struct TypeInfo {
  std::string_view name;  // "_AnalogIO"
  Guid id;
  std::string_view helpString;
  bool hidden = false;
  bool dual = false;
  bool source = false;  // an event interface
  std::vector<MemberInfo> members;

  // Case-insensitive name lookup; nullopt when no member has the name.
  std::optional<DispId> idOfName(std::string_view name) const;
  // The members with the given id (a property's get and put share one).
  const MemberInfo* find(DispId id, MemberKind kind) const;
};

// An automation object reached late-bound: by name through its type information and by
// DISPID through Invoke. Implementations raise AutomationError; hosts call through
// HostInvoke, which turns every failure into an error result.
class Dispatch {
 public:
  virtual ~Dispatch() = default;
  virtual const TypeInfo& typeInfo() const = 0;
  // The class name hosts print ("Collection", "KestrixDAQChannel").
  virtual std::string_view className() const = 0;
  virtual Variant invoke(DispId id, MemberKind kind, std::span<const Variant> args) = 0;
};

// Builds an interface's dispatch from a table of members bound to functions of T.
// The table is the single place where a member's name, id, kind and behaviour meet.
template <class T>
struct Binding {
  MemberInfo info;
  std::function<Variant(T&, std::span<const Variant>)> call;
};

template <class T>
class DispatchTable {
 public:
  DispatchTable(TypeInfo info, std::vector<Binding<T>> bindings)
      : info_(std::move(info)), bindings_(std::move(bindings)) {
    for (const auto& b : bindings_) info_.members.push_back(b.info);
  }
  const TypeInfo& typeInfo() const { return info_; }

  Variant invoke(T& self, DispId id, MemberKind kind, std::span<const Variant> args) const {
    for (const auto& b : bindings_) {
      if (b.info.id != id || b.info.kind != kind) continue;
      const bool method = kind == MemberKind::Method;
      const size_t most = method                    ? static_cast<size_t>(b.info.parameters)
                          : kind == MemberKind::Get ? 0u
                                                    : 1u;
      const size_t least = method ? most - static_cast<size_t>(b.info.optional) : most;
      if (args.size() < least || args.size() > most) Raise(err::WrongArguments);
      return b.call(self, args);
    }
    Raise(err::NotSupported);
  }

 private:
  TypeInfo info_;
  std::vector<Binding<T>> bindings_;
};

// What a host receives from a late-bound call: a value, or an automation error.
struct CallResult {
  Variant value;
  std::optional<AutomationError> error;
  bool ok() const { return !error.has_value(); }
};

// The value of a call, or its automation error raised again: for the callers inside a
// module that pass failures on rather than report them.
Variant ValueOf(CallResult r);

// The host side of late binding. No exception leaves these functions.
CallResult HostInvoke(Dispatch& object, DispId id, MemberKind kind, std::span<const Variant> args);
CallResult HostInvokeByName(Dispatch& object, std::string_view name, MemberKind kind,
                            std::span<const Variant> args);

// Runs fn and turns any failure into an automation error: the one place where foreign
// exceptions become automation errors.
CallResult Guarded(const std::function<Variant()>& fn);

}  // namespace kx
