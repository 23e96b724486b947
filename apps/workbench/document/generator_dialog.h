#pragma once

#include <QDialog>

#include "host/wave.h"

class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

namespace kx::wb {

// Waveform > Generate: the shape, frequency, amplitude and offset of a wave and the
// points to send, for the first channel of an output.
class GeneratorDialog : public QDialog {
  Q_OBJECT
 public:
  explicit GeneratorDialog(QWidget* parent = nullptr);
  host::WaveSpec wave() const;
  int points() const;
  void setWave(const host::WaveSpec& wave, int points);

 private:
  QComboBox* shape_;
  QDoubleSpinBox* frequency_;
  QDoubleSpinBox* amplitude_;
  QDoubleSpinBox* offset_;
  QSpinBox* points_;
};

}  // namespace kx::wb
