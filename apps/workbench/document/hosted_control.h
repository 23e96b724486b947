#pragma once

#include <QFrame>
#include <QLabel>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "automation/property_bag.h"
#include "core/analog_io.h"
#include "face/form_view.h"
#include "host/workbench_site.h"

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
};

}  // namespace kx::wb
