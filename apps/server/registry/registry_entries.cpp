/*
 * Builds the JSON entries that one registration contributes to the component registry, without
 * touching the file. Classes and interfaces are keyed by identifier, and the type library holds
 * the full member descriptions that the interface entries only point to. The same function serves
 * adding and removing, so both agree on the keys.
 */
#include "registry/registry_entries.h"

#include <string>

namespace kx::server {

namespace {

using nlohmann::json;

const char* KindName(MemberKind kind) {
  switch (kind) {
    case MemberKind::Get:
      return "get";
    case MemberKind::Put:
      return "put";
    case MemberKind::PutRef:
      return "putref";
    case MemberKind::Method:
      return "method";
  }
  return "method";
}

std::string Version(const Registration& r) {
  // Kept as text because a number would lose digits: major 2 and minor 10 give "2.10", which as a
  // number would equal 2.1.
  return std::to_string(r.versionMajor) + "." + std::to_string(r.versionMinor);
}

json Members(const TypeInfo& type) {
  json members = json::array();
  // An array keeps the interface's order and lets a property's get and put stand as separate
  // entries under one name; an object keyed by name would merge them.
  for (const MemberInfo& m : type.members) {
    members.push_back({{"name", m.name},
                       {"dispid", m.id},
                       {"kind", KindName(m.kind)},
                       {"slot", m.slot},
                       {"helpcontext", m.helpContext},
                       {"helpstring", m.helpString},
                       {"parameters", m.parameters},
                       {"optional", m.optional}});
  }
  return members;
}

json Class(const Registration& r, const RegisteredClass& c, const std::filesystem::path& server) {
  json entry = {{"name", std::string(r.name) + "." + std::string(c.name)},
                {"typelib", r.typeLibrary},
                {"version", Version(r)}};
  // Optional facts are left out rather than written empty, so a reader tests for the key.
  if (!c.defaultInterface.empty()) entry["interface"] = c.defaultInterface;
  if (!c.sourceInterface.empty()) entry["source"] = c.sourceInterface;
  if (c.control) entry["control"] = true;
  // RegisteredServer takes a class without this key as having no server and raises, so a class
  // that is not creatable cannot be loaded by its identifier.
  if (c.creatable) entry["server"] = server.string();
  return entry;
}

json TypeLibrary(const Registration& r, const std::filesystem::path& server) {
  json types = json::object();
  for (const TypeInfo* t : r.interfaces) {
    // Keyed by name here, unlike the interfaces section, so two interfaces of one name in a
    // library would overwrite each other.
    types[std::string(t->name)] = {{"id", t->id},         {"helpstring", t->helpString},
                                   {"hidden", t->hidden}, {"dual", t->dual},
                                   {"source", t->source}, {"members", Members(*t)}};
  }
  return {{"name", r.name},        {"helpstring", r.helpString}, {"helpfile", r.helpFile},
          {"version", Version(r)}, {"server", server.string()},  {"types", types}};
}

}  // namespace

// RemoveRegistration passes an empty path and uses only the keys, so no key may depend on the
// server; otherwise removal would miss what was added.
json RegistryEntries(const Registration& r, const std::filesystem::path& server) {
  // The sections start as empty objects, so a registration without classes or interfaces still
  // yields sections that callers can walk.
  json entries = {
      {"classes", json::object()}, {"interfaces", json::object()}, {"typelibs", json::object()}};
  for (const RegisteredClass& c : r.classes) entries["classes"][c.id] = Class(r, c, server);
  for (const TypeInfo* t : r.interfaces) {
    entries["interfaces"][t->id] = {{"name", t->name}, {"typelib", r.typeLibrary}};
  }
  entries["typelibs"][r.typeLibrary] = TypeLibrary(r, server);
  return entries;
}

}  // namespace kx::server
