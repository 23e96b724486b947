#pragma once

#include <QFrame>
#include <QLabel>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "automation/property_bag.h"
#include "core/analog_io.h"
#include "host/run_verdict.h"
#include "workbench/face/form_view.h"
#include "workbench/host/workbench_site.h"

namespace kx::wb {

// One control placed on the worksheet: its own site, the control made by its class
// object, and the frame that shows its face under a title strip. Dragging the strip moves
// the control; a click on it (or anywhere on the face) selects it.
class HostedControl : public QFrame {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<void(std::string_view property)> changed;  // a change notification
    std::function<void(std::string_view event)> event;       // DataAcquired, DataSent
    std::function<void()> selected;
    std::function<void()> started;  // an operation yields for the first time
    std::function<void()> judged;   // an operation has ended and verdict() judges it
  };

  // Creates the control of class `classId` through its class object and restores it from
  // `bag`, or, for a new document, from an empty one. Raises the class object's
  // automation error.
  HostedControl(UiServices& ui, std::string name, std::string_view classId, const PropertyBag* bag,
                Hooks hooks, QWidget* parent);
  ~HostedControl() override;

  const std::string& name() const { return name_; }
  AnalogIO& control() const { return *control_; }
  const std::shared_ptr<AnalogIO>& controlRef() const { return control_; }
  WorkbenchSite& site() const { return *site_; }
  FormView& face() const { return *face_; }
  void setSelected(bool selected);
  // Delivers a user's input on the face, or a host's call, as UiServices::deliver does.
  void deliver(const std::function<void()>& input);
  // The verdict on the last run, however it was started (host/run_verdict.h): good only
  // when every board call of it succeeded and it was not stopped, whatever ShowErrors
  // holds; and the verdict on the run whose data the records hold (a stopped run leaves
  // the data of the one before). None before the first.
  const std::optional<host::RunVerdict>& verdict() const { return site_->verdict(); }
  const std::optional<host::RunVerdict>& dataVerdict() const { return dataVerdict_; }
  // The event of the last operation that ended (DataAcquired, DataSent), or "".
  const std::string& lastEvent() const { return lastEvent_; }
  // Stops the running operation, as the host (Stop, Esc, a window closing).
  void requestStop();
  // When the control's last acquisition ended, as its event told; files of the run date
  // its first conversion from it.
  std::chrono::system_clock::time_point acquiredAt() const { return acquiredAt_; }
  void noteAcquired(std::chrono::system_clock::time_point at) { acquiredAt_ = at; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  UiServices& ui_;
  std::string name_;
  Hooks hooks_;
  std::unique_ptr<WorkbenchSite> site_;  // outlives the control, which holds it
  std::shared_ptr<AnalogIO> control_;
  std::shared_ptr<EventSink> sink_;
  uint32_t cookie_ = 0;
  QLabel* title_;
  FormView* face_ = nullptr;
  int refresher_ = 0;
  QPoint dragFrom_;
  std::chrono::system_clock::time_point acquiredAt_;
  std::optional<host::RunVerdict> dataVerdict_;
  std::string lastEvent_;
};

}  // namespace kx::wb
