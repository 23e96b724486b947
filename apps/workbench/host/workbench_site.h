#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "core/site.h"
#include "host/ui_services.h"
#include "host/watched_driver.h"

namespace kx::wb {

// One control's site: the shared services of the workbench, the document's hook for the
// control's change notifications, and the control's own view of the board: a watch of
// its calls (what its runs are judged by) under the error report that opens a message
// box. Both are made again when the workbench opens its board again.
class WorkbenchSite : public Site {
 public:
  using Changed = std::function<void(std::string_view property)>;
  WorkbenchSite(UiServices& ui, Changed changed);
  ~WorkbenchSite() override;

  Driver& driver() override;
  host::WatchedDriver& watched();
  // Whether an operation of the control has yielded since the last call: it ran.
  bool yieldedSince() { return std::exchange(yielded_, false); }
  // Called at the first yield of each operation, before it yields.
  void onStart(std::function<void()> started) { started_ = std::move(started); }
  void propertyChanged(std::string_view name) override { changed_(name); }
  const Locale& locale() const override { return locale_; }
  Date today() const override;
  // The workbench's one clock, which paces the simulated board too.
  const MonotonicClock& clock() const override { return ui_.drivers().clock(); }
  void yield() override;
  tk::ModalRunner& modal() override { return ui_.modal(); }

 private:
  void attach();

  UiServices& ui_;
  Changed changed_;
  std::unique_ptr<host::WatchedDriver> watched_;
  std::unique_ptr<Driver> reporting_;
  int generation_ = -1;  // of the board the wrappers wrap
  bool yielded_ = false;
  std::function<void()> started_;
  Locale locale_;  // the system's, read once
};

}  // namespace kx::wb
