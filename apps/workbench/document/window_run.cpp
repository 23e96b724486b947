/*
 * Builds the run tool bar and keeps it and the status indicator in step with the selected control.
 * showRun() takes a fresh look at the control on each call, and the Stop action is enabled only
 * while that control is running.
 */
#include <QStyle>
#include <QToolBar>

#include "automation/convert.h"
#include "data/waveform_plot.h"
#include "document/document_window.h"
#include "document/hosted_control.h"
#include "document/run_status.h"
#include "host/late_bound.h"
#include "host/ui_services.h"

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
}

void DocumentWindow::stop() {
  // Checked again here, so that a stop is requested only from a selected control that is still
  // running.
  if (current_ && ui_.running(current_->site())) current_->site().requestStop();
}

void DocumentWindow::showRun() {
  const bool running = current_ && ui_.running(current_->site());
  stop_->setEnabled(running);
  if (!running) return runStatus_->idle();
  AnalogIO& control = current_->control();
  const Locale& locale = current_->site().locale();
  RunState state;
  state.sending = ToI4(host::Get(control, "IOFunction"), locale) == 1;
  state.channels = control.Channels()->Count();
  const std::string status = control.faceForm().get("lblStatus").caption();
  // The wait is recognised by the wording on the control's face: a status that starts otherwise
  // leaves the field empty, and RunText() then reports samples instead.
  if (status.starts_with("Waiting for")) state.waiting = status;
  state.progress = ui_.progress();
  runStatus_->display(state);
}

}  // namespace kx::wb
