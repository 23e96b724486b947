#include "workbench/document/hosted_control.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include "automation/error.h"
#include "server/class_object.h"

namespace kx::wb {

namespace {

// Passes the control's events to the document's hook.
class EventRelay : public EventSink {
 public:
  explicit EventRelay(std::function<void(std::string_view)> hook) : hook_(std::move(hook)) {}
  void onEvent(DispId, std::string_view name) override { hook_(name); }

 private:
  std::function<void(std::string_view)> hook_;
};

// The control made by the class object of `classId`, as a host creates it.
std::shared_ptr<AnalogIO> CreateByClass(std::string_view classId, Site& site) {
  ClassObject* factory = FindClassObject(classId);
  if (!factory) {
    Raise(err::CannotCreate, "No component of class " + std::string(classId) + " is available");
  }
  const Variant made = ValueOf(factory->createInstance(site));
  const ObjectRef* object = made.get<ObjectRef>();
  // A result that holds no object and an object of another type both end as null here and raise
  // the same error.
  auto control = object ? std::dynamic_pointer_cast<AnalogIO>(*object) : nullptr;
  if (!control) Raise(err::CannotCreate, "The class " + std::string(classId) + " is no AnalogIO");
  return control;
}

}  // namespace

HostedControl::HostedControl(UiServices& ui, std::string name, std::string_view classId,
                             const PropertyBag* bag, Hooks hooks, QWidget* parent)
    : QFrame(parent), ui_(ui), name_(std::move(name)), hooks_(std::move(hooks)) {
  site_ = std::make_unique<WorkbenchSite>(ui_, [this](std::string_view p) { hooks_.changed(p); });
  control_ = CreateByClass(classId, *site_);
  sink_ = std::make_shared<EventRelay>([this](std::string_view e) {
    lastEvent_ = e;
    hooks_.event(e);
  });
  site_->onRun(
      [this] {
        if (hooks_.started) hooks_.started();
      },
      [this] {
        const host::RunVerdict& v = *site_->verdict();
        if (v.stopped == host::StopFrom::Nowhere) dataVerdict_ = v;
        if (hooks_.judged) hooks_.judged();
      });
  cookie_ = control_->events().connect(sink_);
  // A control for a new document is restored from an empty one, as every host restores
  // it (host/new_control.h): it starts on device 1 with a document's defaults, never in
  // the zero state of a control that nothing restored.
  const MemoryPropertyBag empty;
  control_->ReadProperties(bag ? *bag : empty);

  setFrameShape(QFrame::Box);
  setLineWidth(2);
  title_ = new QLabel(QString::fromStdString(name_), this);
  title_->setContentsMargins(4, 1, 4, 1);
  title_->setCursor(Qt::SizeAllCursor);
  face_ = new FormView(control_->faceForm(),
                       [this](const std::function<void()>& input) { deliver(input); });
  face_->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(0);
  layout->addWidget(title_);
  layout->addWidget(face_);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  refresher_ = ui_.addRefresher([this] { face_->refresh(); });
  setSelected(false);
}

HostedControl::~HostedControl() {
  // The refresher uses the face, so it is removed before anything is torn down.
  ui_.removeRefresher(refresher_);
  control_->events().disconnect(cookie_);
  control_.reset();  // the control terminates while its site is still there
}

void HostedControl::deliver(const std::function<void()>& input) {
  hooks_.selected();
  ui_.deliver(input);
}

void HostedControl::requestStop() {
  host::RequestStop(*site_, site_->watched(), host::StopFrom::Host);
}

void HostedControl::setSelected(bool selected) {
  setStyleSheet(selected ? "HostedControl { border: 2px solid palette(highlight); }"
                         : "HostedControl { border: 2px solid transparent; }");
  title_->setBackgroundRole(selected ? QPalette::Highlight : QPalette::Window);
  title_->setForegroundRole(selected ? QPalette::HighlightedText : QPalette::WindowText);
  title_->setAutoFillBackground(true);
}

void HostedControl::mousePressEvent(QMouseEvent* event) {
  hooks_.selected();
  // Kept in the frame's own coordinates, as the point of the frame that stays under the pointer.
  dragFrom_ = event->position().toPoint();
}

void HostedControl::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  // With the frame at (100, 40), pressed at (10, 5) and the pointer now at (30, 5), the offset
  // (20, 0) maps to (120, 40) on the sheet.
  const QPoint to = mapToParent(event->position().toPoint() - dragFrom_);
  // Stops at the sheet's top and left edges, where a control could not be reached by scrolling.
  move(QPoint(std::max(0, to.x()), std::max(0, to.y())));
}

bool HostedControl::eventFilter(QObject* watched, QEvent* event) {
  // The press is only noted; it still goes on to the face.
  if (watched == face_ && event->type() == QEvent::MouseButtonPress) hooks_.selected();
  return QFrame::eventFilter(watched, event);
}

}  // namespace kx::wb
