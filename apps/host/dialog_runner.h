#pragma once

#include <functional>
#include <ostream>

#include "toolkit/event_queue.h"
#include "toolkit/form.h"

namespace kx::host {

// Shows a modal dialog the way a script sees it: `dialog "CAPTION"`, then one line
// `  NAME "TEXT"` for each element that shows text, in stacking order. Then it presses
// the element that has the focus, as a user pressing the space bar does, through the
// user-input queue. A dialog that is still open after that is closed, as with its close
// box, so that a script never waits on a dialog.
class DialogRunner : public tk::ModalRunner {
 public:
  using Input = std::function<void(std::function<void()>)>;
  DialogRunner(std::ostream& out, Input input) : out_(out), input_(std::move(input)) {}
  void runModal(tk::Form& dialog) override;

 private:
  std::ostream& out_;
  Input input_;
};

}  // namespace kx::host
