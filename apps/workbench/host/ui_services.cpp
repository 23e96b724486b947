#include "workbench/host/ui_services.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>

#include "automation/dispatch.h"
#include "automation/error.h"
#include "workbench/host/form_dialog.h"

namespace kx::wb {

namespace {

// The longest an idle yield waits for input: short enough that a polling operation
// notices the board at once, long enough that waiting costs next to no processor time.
constexpr int kIdleWaitMs = 4;

}  // namespace

UiServices::UiServices()
    : modal_(std::make_unique<FormDialogRunner>(*this)),
      message_([](const QString& title, const QString& text) {
        QMessageBox::warning(QApplication::activeWindow(), title, text);
      }),
      question_([](const QString& title, const QString& text) {
        const auto b = QMessageBox::question(
            QApplication::activeWindow(), title, text,
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        return b == QMessageBox::Save      ? Answer::Save
               : b == QMessageBox::Discard ? Answer::Discard
                                           : Answer::Cancel;
      }) {}

UiServices::~UiServices() = default;

void UiServices::reloadBoard() {
  if (busy()) Raise(err::InvalidCall, "An operation is running: stop it first");
  drivers_.reconfigure(boardConfig_.string());
  ++boardGeneration_;
}

void UiServices::deliver(const std::function<void()>& input) {
  ++depth_;
  run(input);
  --depth_;
}

void UiServices::perform(const std::function<void()>& action) { run(action); }

void UiServices::run(const std::function<void()>& action) {
  if (level_ == 0) lastFault_ = 0;
  ++level_;
  const CallResult r = Guarded([&] {
    action();
    return Variant();
  });
  --level_;
  std::erase_if(running_, [this](const Running& e) { return e.level > level_; });
  refreshAll();
  if (!r.ok()) {
    tell("Kestrix Workbench", QString("Error %1: %2")
                                  .arg(r.error->number())
                                  .arg(QString::fromStdString(r.error->description())));
  }
}

void UiServices::yield(const Site& from) {
  if (!running(from)) running_.push_back({&from, level_});
  refreshAll();
  QEventLoop loop;
  loop.processEvents(QEventLoop::AllEvents);
  // What the refresh and the input posted has been handled: the single-shot timer bounds
  // the wait for whatever comes next.
  QTimer wake;
  wake.setSingleShot(true);
  wake.start(kIdleWaitMs);
  loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

bool UiServices::running(const Site& site) const {
  return std::any_of(running_.begin(), running_.end(),
                     [&](const Running& r) { return r.site == &site; });
}

bool UiServices::noteFault(int16_t status) {
  if (status == lastFault_) return false;
  lastFault_ = status;
  return true;
}

int UiServices::addRefresher(Refresher r) {
  refreshers_.emplace_back(nextId_, std::move(r));
  return nextId_++;
}

void UiServices::removeRefresher(int id) {
  std::erase_if(refreshers_, [id](const auto& entry) { return entry.first == id; });
}

void UiServices::refreshAll() {
  // A refresher may close a dialog and with it remove another refresher: run a copy.
  const auto run = refreshers_;
  for (const auto& [id, refresh] : run) {
    if (std::any_of(refreshers_.begin(), refreshers_.end(),
                    [id](const auto& entry) { return entry.first == id; })) {
      refresh();
    }
  }
}

}  // namespace kx::wb
