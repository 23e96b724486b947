#include "workbench/document/run_status.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace kx::wb {

namespace {

constexpr qint64 kRedrawMs = 100;

// A count with its thousands apart: "10 000".
QString Grouped(int32_t n) {
  // Widened to 64 bits before negating, as the lowest int32_t has no positive counterpart. Spaces
  // go in from the right: 1234567 becomes "1234 567", then "1 234 567".
  QString digits = QString::number(n < 0 ? -qint64(n) : qint64(n));
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QChar(' '));
  return n < 0 ? "-" + digits : digits;
}

QString Channels(int n) { return QString("%1 channel%2").arg(n).arg(n == 1 ? "" : "s"); }

}  // namespace

QString RunText(const RunState& s) {
  const host::DriverProgress& p = s.progress;
  if (s.sending) {
    QString text = "Sending " + Channels(s.channels);
    if (p.iterations > 0) {
      // The iteration under way is one past those played, capped at the end: with 5 of 5 played it
      // stays "5 of 5".
      text += QString(", iteration %1 of %2")
                  .arg(Grouped(std::min(p.played + 1, p.iterations)), Grouped(p.iterations));
    }
    return text;
  }
  if (!s.waiting.empty() && p.retrieved == 0) {
    return QString::fromStdString(s.waiting) + " (" + Channels(s.channels) + ")";
  }
  return QString("Acquiring %1, %2 of %3 samples")
      .arg(Channels(s.channels), Grouped(p.retrieved), Grouped(p.samples));
}

RunStatus::RunStatus(QWidget* parent) : QWidget(parent) {
  label_ = new QLabel;
  bar_ = new QProgressBar;
  bar_->setMaximumWidth(160);
  bar_->setTextVisible(false);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(label_);
  layout->addWidget(bar_);
  setVisible(false);
}

void RunStatus::display(const RunState& state) {
  if (isVisible() && shown_.isValid() && shown_.elapsed() < kRedrawMs) return;
  shown_.start();
  label_->setText(RunText(state));
  const host::DriverProgress& p = state.progress;
  const bool waiting = !state.waiting.empty() && p.retrieved == 0;
  const bool counted = !state.sending && p.samples > 0 && !waiting;
  // A wait for a trigger has no measure: the bar moves without end, so that a wait is
  // seen to be one.
  bar_->setVisible(counted || waiting);
  if (waiting) {
    bar_->setRange(0, 0);
  } else if (counted) {
    bar_->setRange(0, p.samples);
    bar_->setValue(p.retrieved);
  }
  setVisible(true);
}

void RunStatus::idle() {
  setVisible(false);
  shown_.invalidate();
}

QString RunStatus::text() const { return label_->text(); }

bool RunStatus::busy() const { return bar_->isVisible() && bar_->maximum() == 0; }

}  // namespace kx::wb
