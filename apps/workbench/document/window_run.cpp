#include <QStyle>
#include <QToolBar>

#include "automation/convert.h"
#include "host/late_bound.h"
#include "workbench/data/waveform_plot.h"
#include "workbench/document/document_window.h"
#include "workbench/document/hosted_control.h"
#include "workbench/document/run_status.h"
#include "workbench/host/ui_services.h"

namespace kx::wb {

void DocumentWindow::buildToolBar() {
  QToolBar* bar = addToolBar("Run");
  bar->setObjectName("runToolBar");
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  stop_ =
      bar->addAction(style()->standardIcon(QStyle::SP_MediaStop), "Stop", this, [this] { stop(); });
  stop_->setShortcut(Qt::Key_Escape);
  stop_->setToolTip("Stop the running operation (Esc)");
  stop_->setEnabled(false);
  QAction* fit = bar->addAction(style()->standardIcon(QStyle::SP_BrowserReload), "Autoscale", this,
                                [this] { plot_->fit(); });
  fit->setToolTip("Fit the plot to all its data, keeping the cursors (or double-click it)");
  lanes_ = bar->addAction("Lanes", this, [this](bool on) {
    plot_->setLayout(on ? WaveformPlot::Layout::Lanes : WaveformPlot::Layout::Overlaid);
  });
  lanes_->setCheckable(true);
  lanes_->setToolTip("Each channel in a lane of its own, with its own volts scale");
}

// Stop ends whatever runs, on any control: a send started on one control goes on while
// another is selected.
void DocumentWindow::stop() {
  for (const auto& c : controls_)
    if (ui_.running(c->site())) c->requestStop();
}

HostedControl* DocumentWindow::runningControl() const {
  if (current_ && ui_.running(current_->site())) return current_;
  for (const auto& c : controls_)
    if (ui_.running(c->site())) return c.get();
  return nullptr;
}

void DocumentWindow::showRun() {
  HostedControl* const running = runningControl();
  stop_->setEnabled(running != nullptr);
  if (!running) return runStatus_->idle();
  AnalogIO& control = running->control();
  const Locale& locale = running->site().locale();
  RunState state;
  state.sending = ToI4(host::Get(control, "IOFunction"), locale) == 1;
  state.channels = control.Channels()->Count();
  const std::string status = control.faceForm().get("lblStatus").caption();
  if (status.starts_with("Waiting for")) state.waiting = status;
  state.progress = running->site().watched().progress();
  runStatus_->display(state);
}

}  // namespace kx::wb
