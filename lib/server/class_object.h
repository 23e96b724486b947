#pragma once

#include "automation/dispatch.h"
#include "core/site.h"

namespace kx {

// The class object of one class of the component server, as a host receives it from the
// server's get-class-object entry point. The host may live in another module, so no
// exception leaves these members: failures come back as automation errors.
class ClassObject {
 public:
  virtual ~ClassObject() = default;
  // Creates an instance on the host's site; the result holds the object reference.
  virtual CallResult createInstance(Site& site) = 0;
  // Keeps the server loaded while a host holds no object of it, or lets it go again.
  virtual void lockServer(bool lock) = 0;
};

// The class object for a class identifier (registry form, any case), or nullptr when
// the server makes no objects of that class.
ClassObject* FindClassObject(std::string_view classId);

// True when no object made by the server is alive and no host holds a lock on it, so
// that the host may unload it.
bool CanUnloadServer();

}  // namespace kx
