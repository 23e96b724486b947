#pragma once

#include <string_view>
#include <vector>

#include "automation/dispatch.h"

namespace kx {

// One class of the component library as a registry records it.
struct RegisteredClass {
  std::string_view name;
  Guid id;
  Guid defaultInterface;   // empty: none
  Guid sourceInterface;    // the default event interface; empty: none
  bool control = false;    // marked as a control in the type library
  bool creatable = false;  // made by the server's class object
};

// What registering the server records and unregistering removes: the type library, its
// classes and its interfaces with their type information.
struct Registration {
  Guid typeLibrary;
  std::string_view name;
  std::string_view helpString;
  std::string_view helpFile;
  int versionMajor = 1;
  int versionMinor = 0;
  std::vector<RegisteredClass> classes;
  std::vector<const TypeInfo*> interfaces;
};

const Registration& ServerRegistration();

}  // namespace kx
