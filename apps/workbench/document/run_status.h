#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <string>

#include "host/watched_driver.h"

class QLabel;
class QProgressBar;

namespace kx::wb {

// What a running operation is doing, in words.
struct RunState {
  bool sending = false;  // a generation; else an acquisition
  int channels = 0;      // records of the control's Channels
  std::string waiting;   // the face's status while it waits for a trigger; else empty
  host::DriverProgress progress;
};

// "Acquiring 4 channels, 2 000 of 10 000 samples", "Sending 1 channel, iteration 2 of 5",
// or the face's "Waiting for ..." with the channels.
QString RunText(const RunState& state);

// The status bar's running indicator: the text of RunText and a bar of the samples
// retrieved, or a busy bar that moves without end while the acquisition waits for its
// trigger. Hidden while nothing runs. Redrawn at most ten times a second.
class RunStatus : public QWidget {
  Q_OBJECT
 public:
  explicit RunStatus(QWidget* parent = nullptr);
  void display(const RunState& state);
  void idle();
  QString text() const;
  // The bar moves without end: the operation waits.
  bool busy() const;

 private:
  QLabel* label_;
  QProgressBar* bar_;
  QElapsedTimer shown_;
};

}  // namespace kx::wb
