#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "automation/dispatch.h"
#include "automation/locale.h"
#include "toolkit/form.h"

namespace kx {

// The control's two property pages, "General" and "Triggers", opened by a host on a
// selection of controls. The pages reach the first selected control late-bound only;
// the others are neither read nor changed. Texts are written and read in the user's
// locale, which the host keeps alive while the pages are open.
class PropertyPages {
 public:
  // Delivers the selection: the boxes show the first control's settings.
  static std::unique_ptr<PropertyPages> Open(std::vector<ObjectRef> selection,
                                             const Locale& locale);
  virtual ~PropertyPages() = default;
  virtual tk::Form& page(std::string_view name) = 0;  // raises 9 for an unknown page
  virtual bool changed() const = 0;                   // either page is marked changed
  virtual void apply() = 0;                           // General, then Triggers
};

}  // namespace kx
