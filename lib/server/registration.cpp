#include "server/registration.h"

#include "core/analog_io.h"
#include "core/identifiers.h"
#include "devices/records.h"

namespace kx {

// The property pages are classes of the library too; hosts reach them through the
// control, never through the server's class object.
const Registration& ServerRegistration() {
  static const Registration registration{
      .typeLibrary = kLibraryId,
      .name = kLibraryName,
      .helpString = kLibraryHelpString,
      .helpFile = kLibraryHelpFile,
      .versionMajor = 1,
      .versionMinor = 0,
      .classes =
          {
              {"AnalogIO", kAnalogIOClassId, kAnalogIOInterfaceId, kAnalogIOEventsId, true, true},
              {"KestrixDAQDevice", kDeviceClassId, kDeviceInterfaceId, {}, false, false},
              {"KestrixDAQChannel", kChannelClassId, kChannelInterfaceId, {}, false, false},
              {"General", kGeneralPageClassId, {}, {}, false, false},
              {"Triggers", kTriggersPageClassId, {}, {}, false, false},
          },
      .interfaces = {&AnalogIO::Interface(), &AnalogIO::EventInterface(),
                     &KestrixDAQDevice::Interface(), &KestrixDAQChannel::Interface()},
  };
  return registration;
}

}  // namespace kx
