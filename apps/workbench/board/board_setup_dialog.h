#pragma once

#include <QDialog>
#include <filesystem>
#include <string>
#include <vector>

#include "sim/sim_config.h"

class QComboBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace kx::wb {

class UiServices;

// Board setup: edits the simulated board's configuration file (the clock mode, and per
// board the PFI0 line and the signal on each input). OK checks the whole configuration as
// the board reads it and refuses it, naming every fault, or writes the file so that a
// failure leaves the previous one whole; a file the user named is rewritten only when
// the user agrees. The board then reads the file again: the next run uses it.
class BoardSetupDialog : public QDialog {
  Q_OBJECT
 public:
  // Starts from the file, or from the built-in boards when there is none yet. Raises 75
  // naming the file when it is there but cannot be used.
  BoardSetupDialog(std::filesystem::path file, UiServices& ui, QWidget* parent = nullptr);

  // What the dialog holds now, as the file's text.
  std::string text();
  // Checks and writes; false (with the faults told) when the configuration is refused.
  bool save();

  QComboBox* clock() const { return clock_; }
  QComboBox* boards() const { return boards_; }
  QComboBox* pfi0() const { return pfi0_; }
  QLineEdit* pfi0Frequency() const { return pfi0Frequency_; }
  QTableWidget* inputs() const { return inputs_; }

 private:
  void showBoard(int index);
  void keepBoard();
  void addInput(const sim::InputConfig& in);

  std::filesystem::path file_;
  UiServices& ui_;
  sim::SimConfig config_;
  std::vector<std::string> faults_;  // cells that hold no number, found by keepBoard
  int board_ = -1;
  QComboBox* clock_;
  QSpinBox* samplesPerCheck_;
  QComboBox* boards_;
  QComboBox* pfi0_;
  QLineEdit* pfi0Frequency_;
  QLineEdit* pfi0Level_;
  QTableWidget* inputs_;
};

}  // namespace kx::wb
