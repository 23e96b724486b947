#include "host/document.h"

#include <unordered_set>

#include "automation/error.h"
#include "automation/text.h"
#include "core/identifiers.h"
#include "host/document_json.h"
#include "host/document_values.h"

namespace kx::host {

namespace {

bool IsAnalogIO(const ControlSettings& c) { return EqualsNoCase(c.classId, kAnalogIOClassId); }

std::string Quoted(std::string_view s) {
  std::string quoted = "\"";
  quoted.append(s).append("\"");
  return quoted;
}

// The reference returned points into `object`, which must outlive its use.
const ReadJson& Member(const ReadJson& object, const char* name, const std::string& what) {
  const auto member = object.find(name);
  if (member == object.end()) throw DocumentProblem(what + " has no \"" + name + "\"");
  return *member;
}

std::string Text(const ReadJson& object, const char* name, const std::string& what) {
  const ReadJson& j = Member(object, name, what);
  if (!j.is_string())
    throw DocumentProblem("the \"" + std::string(name) + "\" of " + what + " must be a string");
  return j.get<std::string>();
}

const ReadJson& List(const ReadJson& object, const char* name, const std::string& what) {
  const ReadJson& j = Member(object, name, what);
  if (!j.is_array())
    throw DocumentProblem("the \"" + std::string(name) + "\" of " + what + " must be a list");
  return j;
}

// The format is compared as a JSON value, so one that is a number or a list is refused like a
// wrong text. It is checked before the version, which has a meaning only within this format.
void CheckHeader(const ReadJson& doc) {
  if (!doc.is_object()) throw DocumentProblem("a document must be a JSON object");
  const auto format = doc.find("format");
  if (format == doc.end() || *format != ReadJson(kDocumentFormat)) {
    throw DocumentProblem("not a " + std::string(kDocumentFormat) + " (its \"format\" is wrong)");
  }
  const ReadJson& version = Member(doc, "version", "the document");
  if (version != kDocumentVersion) {
    throw DocumentProblem("version " + version.dump() + " of the document format is not known");
  }
}

// Names seen so far, compared without regard to case as the property bag and the
// document's controls compare them.
class SeenNames {
 public:
  // False when the name was there already: after "Rate", adding "RATE" gives false.
  bool add(std::string_view name) { return seen_.insert(FoldCase(name)).second; }

 private:
  std::unordered_set<std::string> seen_;
};

// Entry names need to be unique only within their control, so each call starts its own set. The
// list's order is kept.
Entries ParseEntries(const ReadJson& list, const std::string& control) {
  Entries entries;
  entries.reserve(list.size());
  SeenNames seen;
  for (const ReadJson& e : list) {
    if (!e.is_object()) throw DocumentProblem("an entry of " + control + " is not an object");
    std::string name = Text(e, "name", "an entry of " + control);
    const std::string what = control + ", entry " + Quoted(name);
    if (!seen.add(name)) throw DocumentProblem(what + " appears twice");
    // `what` holds its own copy of the name, so moving `name` here leaves the message for
    // DecodeValue whole.
    entries.emplace_back(std::move(name), DecodeValue(e, what));
  }
  return entries;
}

ControlSettings ParseControl(const ReadJson& c, SeenNames& controls) {
  if (!c.is_object()) throw DocumentProblem("a control is not an object");
  ControlSettings settings;
  settings.name = Text(c, "name", "a control");
  const std::string what = "control " + Quoted(settings.name);
  if (settings.name.empty()) throw DocumentProblem("a control has an empty name");
  if (!controls.add(settings.name)) throw DocumentProblem(what + " appears twice");
  settings.classId = Text(c, "class", what);
  settings.entries = ParseEntries(List(c, "entries", what), what);
  if (!IsAnalogIO(settings)) settings.foreign = c.dump();
  return settings;
}

}  // namespace

// One pass serves both the match and the fallback: with AnalogIO controls "A" and "B", "b" gives B
// and "C" gives A. A control of another class is passed over even when its name matches. The
// pointer is into `controls` and holds only until that list changes.
const ControlSettings* Document::settingsFor(std::string_view name) const {
  const ControlSettings* first = nullptr;
  for (const ControlSettings& c : controls) {
    if (!IsAnalogIO(c)) continue;
    if (EqualsNoCase(c.name, name)) return &c;
    if (!first) first = &c;
  }
  return first;
}

// The match is by name alone, whatever the class. A replaced control keeps its place in the list
// but takes the new spelling of its name.
void Document::put(ControlSettings settings) {
  for (ControlSettings& c : controls) {
    if (EqualsNoCase(c.name, settings.name)) {
      c = std::move(settings);
      return;
    }
  }
  controls.push_back(std::move(settings));
}

Document ParseDocument(std::string_view text, std::string_view source) {
  try {
    const ReadJson json = ReadJsonText(text);
    CheckHeader(json);
    Document doc;
    SeenNames names;
    for (const ReadJson& c : List(json, "controls", "the document")) {
      doc.controls.push_back(ParseControl(c, names));
    }
    for (const auto& [name, value] : json.items()) {
      if (name != "format" && name != "version" && name != "controls")
        doc.otherMembers.emplace_back(name, value.dump());
    }
    return doc;
  } catch (const DocumentProblem& p) {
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
      if (!c.foreign.empty()) {
        controls.push_back(Json::parse(c.foreign));
        continue;
      }
      Json control = Json::object();
      control["name"] = c.name;
      control["class"] = c.classId;
      Json entries = Json::array();
      for (const auto& [name, value] : c.entries) {
        Json entry = Json::object();
        entry["name"] = name;
        EncodeValue(value, entry, "control " + Quoted(c.name) + ", entry " + Quoted(name));
        entries.push_back(std::move(entry));
      }
      control["entries"] = std::move(entries);
      controls.push_back(std::move(control));
    }
    json["controls"] = std::move(controls);
    for (const auto& [name, text] : doc.otherMembers) json[name] = Json::parse(text);
    return json.dump(2) + "\n";
  } catch (const DocumentProblem& p) {
    Raise(kCannotSave, p.what());
  } catch (const Json::type_error&) {
    Raise(kCannotSave, "a text to be saved is not valid UTF-8");
  }
}

}  // namespace kx::host
