/*
 * Converts between the JSON text of a document and its list of controls with named values. The
 * helpers throw DocumentProblem with a phrase saying where the trouble is, and ParseDocument and
 * SerializeDocument turn that into the automation errors callers see. Names of controls and
 * entries are compared without regard to case, both when duplicates are refused and when a control
 * is looked up or replaced.
 */
#include "kestrix/document.h"

#include "automation/error.h"
#include "automation/text.h"
#include "core/identifiers.h"
#include "kestrix/document_values.h"

namespace kx::host {

namespace {

bool IsAnalogIO(const ControlSettings& c) { return EqualsNoCase(c.classId, kAnalogIOClassId); }

std::string Quoted(std::string_view s) {
  std::string quoted = "\"";
  quoted.append(s).append("\"");
  return quoted;
}

// Returns a reference into the object, which must outlive its use. `what` is the phrase that names
// the object in messages, such as: control "A", entry "B".
const Json& Member(const Json& object, const char* name, const std::string& what) {
  if (!object.contains(name)) throw DocumentProblem(what + " has no \"" + name + "\"");
  return object[name];
}

std::string Text(const Json& object, const char* name, const std::string& what) {
  const Json& j = Member(object, name, what);
  if (!j.is_string())
    throw DocumentProblem("the \"" + std::string(name) + "\" of " + what + " must be a string");
  return j.get<std::string>();
}

const Json& List(const Json& object, const char* name, const std::string& what) {
  const Json& j = Member(object, name, what);
  if (!j.is_array())
    throw DocumentProblem("the \"" + std::string(name) + "\" of " + what + " must be a list");
  return j;
}

void CheckHeader(const Json& doc) {
  if (!doc.is_object()) throw DocumentProblem("a document must be a JSON object");
  // The format is checked before the version, so that some other JSON file is told it is no
  // document of this kind rather than that its version is unknown.
  if (!doc.contains("format") || doc["format"] != Json(kDocumentFormat)) {
    throw DocumentProblem("not a " + std::string(kDocumentFormat) + " (its \"format\" is wrong)");
  }
  const Json& version = Member(doc, "version", "the document");
  if (version != kDocumentVersion) {
    throw DocumentProblem("version " + version.dump() + " of the document format is not known");
  }
}

Entries ParseEntries(const Json& list, const std::string& control) {
  Entries entries;
  for (const Json& e : list) {
    if (!e.is_object()) throw DocumentProblem("an entry of " + control + " is not an object");
    const std::string name = Text(e, "name", "an entry of " + control);
    const std::string what = control + ", entry " + Quoted(name);
    for (const auto& [seen, value] : entries) {
      // "Gain" and "gain" count as the same entry. Each name is compared with those read before
      // it, so the time grows with the square of the list's length.
      if (EqualsNoCase(seen, name)) throw DocumentProblem(what + " appears twice");
    }
    entries.emplace_back(name, DecodeValue(e, what));
  }
  return entries;
}

// `doc` holds the controls read so far, which is what the check for a repeated name looks through;
// each control must therefore be added before the next one is parsed.
ControlSettings ParseControl(const Json& c, const Document& doc) {
  if (!c.is_object()) throw DocumentProblem("a control is not an object");
  ControlSettings settings;
  settings.name = Text(c, "name", "a control");
  const std::string what = "control " + Quoted(settings.name);
  if (settings.name.empty()) throw DocumentProblem("a control has an empty name");
  for (const ControlSettings& other : doc.controls) {
    if (EqualsNoCase(other.name, settings.name)) throw DocumentProblem(what + " appears twice");
  }
  settings.classId = Text(c, "class", what);
  settings.entries = ParseEntries(List(c, "entries", what), what);
  return settings;
}

Json ParseJson(std::string_view text) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // The library's message starts with its own tag in brackets; the rest says where.
    std::string what = e.what();
    const size_t tag = what.find("] ");
    throw DocumentProblem("not valid JSON (" +
                          (tag == std::string::npos ? what : what.substr(tag + 2)) + ")");
  }
}

}  // namespace

// A matching name wins wherever it stands; otherwise the first AnalogIO control is taken, and null
// means there is none. With AnalogIO controls A and B, asking for "b" gives B and asking for "C"
// gives A. The pointer leads into `controls` and lasts only until that list changes.
const ControlSettings* Document::settingsFor(std::string_view name) const {
  const ControlSettings* first = nullptr;
  for (const ControlSettings& c : controls) {
    if (!IsAnalogIO(c)) continue;
    if (EqualsNoCase(c.name, name)) return &c;
    if (!first) first = &c;
  }
  return first;
}

// Replaces a control of the same name in place, whatever its class, so the order in the document
// is kept; a new name goes to the end.
void Document::put(ControlSettings settings) {
  for (ControlSettings& c : controls) {
    if (EqualsNoCase(c.name, settings.name)) {
      c = std::move(settings);
      return;
    }
  }
  controls.push_back(std::move(settings));
}

MemoryPropertyBag BagOf(const Entries& entries) {
  MemoryPropertyBag bag;
  for (const auto& [name, value] : entries) bag.store(name, value);
  return bag;
}

Document ParseDocument(std::string_view text, std::string_view source) {
  try {
    const Json json = ParseJson(text);
    CheckHeader(json);
    Document doc;
    for (const Json& c : List(json, "controls", "the document")) {
      doc.controls.push_back(ParseControl(c, doc));
    }
    return doc;
  } catch (const DocumentProblem& p) {
    // Puts the source, such as the file's name, before every problem found while parsing.
    Raise(kBadDocument, std::string(source) + ": " + p.what());
  }
}

std::string SerializeDocument(const Document& doc) {
  Json json = Json::object();
  json["format"] = kDocumentFormat;
  json["version"] = kDocumentVersion;
  Json controls = Json::array();
  try {
    for (const ControlSettings& c : doc.controls) {
      Json control = Json::object();
      control["name"] = c.name;
      control["class"] = c.classId;
      Json entries = Json::array();
      for (const auto& [name, value] : c.entries) {
        Json entry = Json::object();
        entry["name"] = name;
        // Writes the value into the same object that already holds the name; the phrase lets a
        // value that cannot be encoded be found by control and entry.
        EncodeValue(value, entry, "control " + Quoted(c.name) + ", entry " + Quoted(name));
        entries.push_back(std::move(entry));
      }
      control["entries"] = std::move(entries);
      controls.push_back(std::move(control));
    }
    json["controls"] = std::move(controls);
    // dump stays inside the try because the library checks for valid UTF-8 only while writing, not
    // when a string is stored.
    return json.dump(2) + "\n";
  } catch (const DocumentProblem& p) {
    Raise(kCannotSave, p.what());
  } catch (const Json::type_error&) {
    Raise(kCannotSave, "a text to be saved is not valid UTF-8");
  }
}

}  // namespace kx::host
