#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "automation/dispatch.h"
#include "toolkit/form.h"

namespace kx {

// The control's two property pages, "General" and "Triggers", opened by a host on a
// selection of controls. The pages reach the first selected control late-bound only.
class PropertyPages {
 public:
  static std::unique_ptr<PropertyPages> Open(std::vector<ObjectRef> selection);
  virtual ~PropertyPages() = default;
  virtual tk::Form& page(std::string_view name) = 0;  // raises 9 for an unknown page
  virtual bool changed() const = 0;
  virtual void apply() = 0;  // General, then Triggers
};

}  // namespace kx
