#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/property_bag.h"
#include "automation/variant.h"
#include "files/read_file.h"
#include "files/replace_file.h"

namespace kx::host {

// The host's document: per control, its name, its class and its property-bag entries
// in the order they were written. On disk it is JSON:
//   {"format": "KestrixDAQ document", "version": 1, "controls": [
//     {"name": "AnalogIO1", "class": "{...}", "entries": [
//       {"name": "ActiveDevice", "type": "I2", "value": 2}, ...]}]}
// See document_values.h for how each variant type is written.
inline constexpr std::string_view kDocumentFormat = "KestrixDAQ document";
inline constexpr int kDocumentVersion = 1;

// Error numbers of documents: a file that is not there, one that cannot be read or
// written, a document that is malformed, a value that a document cannot hold.
inline constexpr int32_t kFileNotFound = files::kFileNotFound;
inline constexpr int32_t kFileAccess = files::kFileAccess;
inline constexpr int32_t kBadDocument = 31037;
inline constexpr int32_t kCannotSave = 31036;

using Entries = MemoryPropertyBag::Entries;

struct ControlSettings {
  std::string name;
  std::string classId;
  Entries entries;
  // A control of another class, as the document held it (its JSON text), so that it is
  // written back whole, with whatever this host does not know of it; empty for the
  // AnalogIO controls and for settings made here.
  std::string foreign = {};
};

struct Document {
  std::vector<ControlSettings> controls;
  // The members of the document beside its format, version and controls, each with its
  // JSON text: another host's, kept as they were.
  std::vector<std::pair<std::string, std::string>> otherMembers = {};

  // The settings that a control of the AnalogIO class named `name` is restored from:
  // the AnalogIO control of that name, else the first AnalogIO control; nullptr when
  // the document holds none.
  const ControlSettings* settingsFor(std::string_view name) const;
  // Replaces the settings of the control of the same name, or adds them at the end.
  void put(ControlSettings settings);
};

// Reads a document. Everything is checked before anything is returned; a malformed
// document raises kBadDocument with "SOURCE: what is wrong".
Document ParseDocument(std::string_view text, std::string_view source);
// Writes a document as text; raises kCannotSave for a value that a document cannot hold
// (an object other than Nothing, a text that is not UTF-8).
std::string SerializeDocument(const Document& doc);

}  // namespace kx::host
