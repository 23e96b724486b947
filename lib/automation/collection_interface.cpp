/*
 * Makes a keyed list callable by member id. A call enters through invoke, which passes it to one
 * shared table; the table matches id and kind, checks the number of arguments and runs a small
 * function that forwards to the C++ method. Errors leave as exceptions, which HostInvoke turns
 * into results for a host.
 */
#include "automation/collection.h"
#include "automation/error.h"

namespace kx {

namespace {

using Args = std::span<const Variant>;

// The key argument of Add: left out (empty) for an item without a key, else text.
std::optional<std::string> KeyArgument(Args args) {
  if (args.size() < 2 || args[1].isEmpty()) return std::nullopt;
  const std::string* key = args[1].get<std::string>();
  // A key is not converted to text: the number 5 as a key raises 13.
  if (!key) Raise(err::TypeMismatch);
  return *key;
}

// Name, DISPID, kind, slot, help context, help string, result, parameters, optional.
const DispatchTable<Collection>& Table() {
  // Built on the first call and then shared by every collection, so the bound functions take their
  // state from the Collection passed in.
  static const DispatchTable<Collection> table(
      TypeInfo{"_Collection",
               "{B5C55489-9CA1-4BCC-9B59-104BBF6E0C2C}",
               "A numbered, optionally keyed list of items.",
               false,
               true,
               false,
               {}},
      {
          {{"Item", 0, MemberKind::Method, 1, 0, {}, VarType::Empty, 1, 0},
           [](Collection& c, Args args) { return c.Item(args[0]); }},
          {{"Add", 1, MemberKind::Method, 2, 0, {}, VarType::Empty, 2, 1},
           [](Collection& c, Args args) {
             // The table has already checked for one or two arguments, so args[0] exists and only
             // the second needs a test.
             c.Add(args[0], KeyArgument(args));
             return Variant();
           }},
          {{"Count", 2, MemberKind::Get, 3, 0, {}, VarType::I4, 0, 0},
           [](Collection& c, Args) { return Variant(c.Count()); }},
          {{"Remove", 3, MemberKind::Method, 4, 0, {}, VarType::Empty, 1, 0},
           [](Collection& c, Args args) {
             c.Remove(args[0]);
             return Variant();
           }},
      });
  return table;
}

}  // namespace

const TypeInfo& Collection::typeInfo() const { return Table().typeInfo(); }

Variant Collection::invoke(DispId id, MemberKind kind, std::span<const Variant> args) {
  return Table().invoke(*this, id, kind, args);
}

}  // namespace kx
