#include "workbench/document/generator_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QSpinBox>

namespace kx::wb {

namespace {

constexpr int kTitleBarRoom = 128;

QDoubleSpinBox* Box(double low, double high, double value, const char* unit) {
  auto* box = new QDoubleSpinBox;
  // Range and decimals come before the value, which the box clamps and rounds as it is set.
  box->setRange(low, high);
  box->setDecimals(3);
  box->setValue(value);
  box->setSuffix(QString(" ") + unit);
  return box;
}

}  // namespace

GeneratorDialog::GeneratorDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Generate Waveform");
  shape_ = new QComboBox;
  shape_->addItems({"Sine", "Square", "Triangle"});
  frequency_ = Box(0, 1e6, 10, "Hz");
  amplitude_ = Box(0, 10, 1, "V");
  offset_ = Box(-10, 10, 0, "V");
  points_ = new QSpinBox;
  points_->setRange(2, 10'000'000);
  points_->setValue(1000);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* form = new QFormLayout(this);
  form->addRow("&Shape:", shape_);
  form->addRow("&Frequency:", frequency_);
  form->addRow("&Amplitude:", amplitude_);
  form->addRow("O&ffset:", offset_);
  form->addRow("&Points:", points_);
  form->addRow(buttons);
  // Wide enough for its title, which a title bar would otherwise cut, with room for the
  // bar's icon and buttons.
  setMinimumWidth(QFontMetrics(font()).horizontalAdvance(windowTitle()) + kTitleBarRoom);
}

host::WaveSpec GeneratorDialog::wave() const {
  // The list index is cast straight to the shape, so the items must keep the order of the
  // enumeration.
  return {static_cast<host::WaveSpec::Shape>(shape_->currentIndex()), frequency_->value(),
          amplitude_->value(), offset_->value()};
}

int GeneratorDialog::points() const { return points_->value(); }

void GeneratorDialog::setWave(const host::WaveSpec& wave, int points) {
  shape_->setCurrentIndex(static_cast<int>(wave.shape));
  // Values outside a box's range are clamped: 2000000 Hz becomes 1000000.
  frequency_->setValue(wave.frequency);
  amplitude_->setValue(wave.amplitude);
  offset_->setValue(wave.offset);
  points_->setValue(points);
}

}  // namespace kx::wb
