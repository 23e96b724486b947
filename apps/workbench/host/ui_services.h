#pragma once

#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/site.h"
#include "host/driver_choice.h"
#include "toolkit/event_queue.h"

namespace kx::wb {

// What every control of the workbench shares: the board driver, the way user input is
// delivered and failures are told, and the yield that keeps the windows alive while an
// operation runs. Views register to be brought in step with their models after each
// input and at each yield.
class UiServices {
 public:
  using Refresher = std::function<void()>;
  using Message = std::function<void(const QString& title, const QString& text)>;
  enum class Answer { Save, Discard, Cancel };
  using Question = std::function<Answer(const QString& title, const QString& text)>;

  UiServices();
  ~UiServices();
  UiServices(const UiServices&) = delete;
  UiServices& operator=(const UiServices&) = delete;

  host::DriverChoice& drivers() { return drivers_; }
  const host::DriverChoice& drivers() const { return drivers_; }
  // The chosen driver, opened on first use; each control's site wraps it in a watch and
  // an error report of its own. Raises 429 when the driver cannot be opened.
  Driver& board() { return drivers_.open(); }
  // Counts the boards opened: a site whose wrappers are of an earlier board makes new
  // ones.
  int boardGeneration() const { return boardGeneration_; }
  // Notes a driver fault reported in the running input; false when the input has just
  // reported the same status (the engine reports a failed start again as its check), so
  // that each fault is told once.
  bool noteFault(int16_t status);

  // Runs a user's input or a host call against a model; a failure is told in a message
  // box. Every view is refreshed afterwards.
  void deliver(const std::function<void()>& input);
  // The same for the host's own actions (menu commands): they do not count as input
  // that an operation may be running in.
  void perform(const std::function<void()>& action);
  // True while an input runs (an operation it started may be yielding).
  bool busy() const { return depth_ > 0; }

  // A running operation of the site's control lets Qt process what is pending, then
  // waits for the next event, or a few milliseconds at most so that the operation
  // notices the board's progress soon. The site counts as running from its first yield
  // until the input that started the operation has returned.
  void yield(const Site& from);
  bool running(const Site& site) const;

  // Returns an id for unregister().
  int addRefresher(Refresher r);
  void removeRefresher(int id);
  void refreshAll();

  // How messages reach the user: a message box by default; tests record them instead.
  void setMessage(Message m) { message_ = std::move(m); }
  void tell(const QString& title, const QString& text) const { message_(title, text); }
  // How the user is asked whether to save changes: a message box by default.
  void setQuestion(Question q) { question_ = std::move(q); }
  Answer ask(const QString& title, const QString& text) const { return question_(title, text); }

  tk::ModalRunner& modal() { return *modal_; }

  // The simulated board's configuration file that board setup edits; empty when the
  // workbench runs on another driver. `named`: the user named it, so that board setup
  // asks before rewriting it.
  const std::filesystem::path& boardConfig() const { return boardConfig_; }
  bool boardConfigNamed() const { return boardConfigNamed_; }
  void setBoardConfig(std::filesystem::path file, bool named) {
    boardConfig_ = std::move(file);
    boardConfigNamed_ = named;
  }
  // The simulated board reads its configuration file again, for the next call of any
  // control. Raises 5 while an operation runs.
  void reloadBoard();

 private:
  host::DriverChoice drivers_;
  int boardGeneration_ = 0;
  std::unique_ptr<tk::ModalRunner> modal_;
  std::vector<std::pair<int, Refresher>> refreshers_;
  int nextId_ = 1;
  int depth_ = 0;
  int16_t lastFault_ = 0;
  int level_ = 0;  // of the inputs and actions running, one inside another
  struct Running {
    const Site* site;
    int level;  // of the input or action its operation runs in
  };
  std::vector<Running> running_;
  void run(const std::function<void()>& action);

  Message message_;
  Question question_;
  std::filesystem::path boardConfig_;
  bool boardConfigNamed_ = false;
};

}  // namespace kx::wb
