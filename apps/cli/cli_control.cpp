#include "cli/cli_control.h"

#include "automation/convert.h"
#include "automation/text.h"
#include "core/identifiers.h"
#include "core/property_table.h"
#include "host/document_file.h"
#include "host/exit_status.h"
#include "host/face_access.h"
#include "host/late_bound.h"
#include "host/setting_check.h"

namespace kx::cli {

namespace {

void Choose(host::DriverChoice& drivers, const std::string& form) {
  host::DriverForm parsed;
  try {
    parsed = host::ParseDriverForm(form);
  } catch (const AutomationError& e) {
    throw host::UsageError("--driver " + std::string(e.description()));
  }
  drivers.choose(parsed.kind, parsed.file);
}

// The property a --set names, spelt as the control spells it; nullptr when it names none.
const PropertyRow* SettableProperty(std::string_view name) {
  for (const PropertyRow& row : PropertyTable()) {
    if (row.inInterface() && EqualsNoCase(row.name, name)) return &row;
  }
  return nullptr;
}

}  // namespace

std::string SettableProperties() {
  std::string names;
  for (const PropertyRow& row : PropertyTable()) {
    if (!row.inInterface()) continue;
    if (!names.empty()) names += ", ";
    names += row.name;
  }
  return names;
}

CliControl::CliControl(const std::string& driver, std::ostream& err) : site_(drivers_, err) {
  Choose(drivers_, driver);
  control_ = AnalogIO::Create(site_);
}

CliControl::~CliControl() = default;

void CliControl::restore(const std::optional<std::string>& file) {
  MemoryPropertyBag bag;
  if (file) {
    host::ControlSettings settings = host::LoadControlSettings(*file, name_);
    name_ = std::move(settings.name);
    bag = MemoryPropertyBag(settings.entries);
  }
  control_->ReadProperties(bag);
  host::CheckRestoredDevice(*control_, bag);
}

void CliControl::set(const std::string& assignment) {
  const size_t eq = assignment.find('=');
  if (eq == std::string::npos || eq == 0) {
    throw host::UsageError("--set " + assignment +
                           " is no assignment: write NAME=VALUE, e.g. Rate=1000");
  }
  const std::string name = assignment.substr(0, eq);
  const std::string value = assignment.substr(eq + 1);
  const PropertyRow* property = SettableProperty(name);
  if (!property) {
    throw host::UsageError("--set " + assignment + ": " + name +
                           " is no property that can be set; these can: " + SettableProperties());
  }
  host::SetChecked(*control_, property->name, Variant(value));
}

void CliControl::save(const std::string& file) {
  MemoryPropertyBag bag;
  control_->WriteProperties(bag);
  host::Document doc = host::ExistingDocument(file);
  doc.put({name_, std::string(kAnalogIOClassId), bag.entries()});
  host::SaveDocument(file, doc);
}

std::string CliControl::status() {
  return host::ElementOf(control_->faceForm(), "lblStatus").caption();
}

}  // namespace kx::cli
