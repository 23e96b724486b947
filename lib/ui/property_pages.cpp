#include "ui/property_pages.h"

#include "automation/error.h"

namespace kx {

std::unique_ptr<PropertyPages> PropertyPages::Open(std::vector<ObjectRef>) {
  Raise(err::NotAvailable, "The property pages are not available yet");
}

}  // namespace kx
