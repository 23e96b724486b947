#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/site.h"
#include "host/available_memory.h"
#include "host/run_verdict.h"
#include "host/watched_driver.h"
#include "workbench/host/ui_services.h"

namespace kx::wb {

// One control's site: the shared services of the workbench, the document's hook for the
// control's change notifications, and the control's own view of the board: the judge of
// its runs with its watch of the calls (host/run_verdict.h), under the error report that
// opens a message box. Every run is judged, however it was started (the face's button, a
// method). Both are made again when the workbench opens its board again.
class WorkbenchSite : public Site {
 public:
  using Changed = std::function<void(std::string_view property)>;
  WorkbenchSite(UiServices& ui, Changed changed);
  ~WorkbenchSite() override;

  Driver& driver() override;
  host::WatchedDriver& watched();
  // The verdict on the last run that ended; nothing before the first.
  const std::optional<host::RunVerdict>& verdict() const;
  // Called as each run starts, and once it has ended and is judged.
  void onRun(std::function<void()> started, std::function<void()> judged) {
    started_ = std::move(started);
    judged_ = std::move(judged);
  }
  void operationStarted() override;
  void operationEnded(const std::optional<Variant>& result,
                      const std::optional<std::string>& status) override;
  void propertyChanged(std::string_view name) override { changed_(name); }
  const Locale& locale() const override { return locale_; }
  Date today() const override;
  // The workbench's one clock, which paces the simulated board too.
  const MonotonicClock& clock() const override { return ui_.drivers().clock(); }
  void yield() override { ui_.yield(*this); }
  tk::ModalRunner& modal() override { return ui_.modal(); }
  std::optional<uint64_t> memoryAvailable() const override { return host::AvailableMemory(); }

 private:
  void attach();

  UiServices& ui_;
  Changed changed_;
  std::unique_ptr<host::RunJudge> judge_;
  std::unique_ptr<Driver> reporting_;
  int generation_ = -1;  // of the board the wrappers wrap
  std::optional<host::RunVerdict> verdict_;
  std::function<void()> started_;
  std::function<void()> judged_;
  Locale locale_;  // the system's, read once
};

}  // namespace kx::wb
