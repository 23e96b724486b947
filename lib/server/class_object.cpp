#include "server/class_object.h"

#include <atomic>

#include "automation/text.h"
#include "core/analog_io.h"
#include "core/identifiers.h"

namespace kx {

namespace {

// Objects alive and host locks: what keeps the server's code in use.
std::atomic<int> gInUse{0};

class AnalogIOClassObject : public ClassObject {
 public:
  // The reference the host receives is counted in before it exists and out again when the
  // host's last copy goes (or when making it fails, which runs the same release): the
  // control's own reference is released inside that count, so its termination still
  // runs while the server is in use.
  CallResult createInstance(Site& site) override {
    return Guarded([&site] {
      std::shared_ptr<AnalogIO> control = AnalogIO::Create(site);
      AnalogIO* object = control.get();
      ++gInUse;
      return Variant(
          std::shared_ptr<AnalogIO>(object, [keep = std::move(control)](AnalogIO*) mutable {
            keep.reset();
            --gInUse;
          }));
    });
  }
  void lockServer(bool lock) override { lock ? ++gInUse : --gInUse; }
};

}  // namespace

ClassObject* FindClassObject(std::string_view classId) {
  static AnalogIOClassObject analogIO;
  if (EqualsNoCase(classId, kAnalogIOClassId)) return &analogIO;
  return nullptr;
}

bool CanUnloadServer() { return gInUse.load() == 0; }

}  // namespace kx
