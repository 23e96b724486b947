#include "workbench/board/board_setup_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "automation/convert.h"
#include "automation/error.h"
#include "devices/catalog.h"
#include "host/document.h"
#include "sim/config_file.h"
#include "workbench/board/config_text.h"
#include "workbench/host/ui_services.h"
#include "workbench/host/user_file.h"

namespace kx::wb {

namespace {

// The order is shared with kHeadings and with the cells built in addInput, so a new column has to
// be added in all three; kColumns stays last because it is the count.
enum Column { kChannel, kSignal, kAmplitude, kOffset, kFrequency, kPhase, kOutput, kColumns };
const char* const kHeadings[kColumns] = {"Channel",        "Signal",         "Amplitude (V)",
                                         "Offset (V)",     "Frequency (Hz)", "Phase (°)",
                                         "Loopback output"};
// The position in this list is cast to and from sim::SignalKind, so the order must match that
// enum.
const char* const kSignals[] = {"dc", "sine", "square", "triangle", "noise", "loopback"};

// Numbers in the file are written with a decimal point; the dialog reads them the same way.
QString Text(double v) { return QString::fromStdString(NumberToText(v, Locale::C())); }

}  // namespace

BoardSetupDialog::BoardSetupDialog(std::filesystem::path file, UiServices& ui, QWidget* parent)
    : QDialog(parent), file_(std::move(file)), ui_(ui) {
  setWindowTitle("Board Setup");
  if (std::filesystem::exists(file_)) {
    try {
      config_ = sim::ReadConfigFile(file_.string());
    } catch (const sim::ConfigError& e) {
      Raise(host::kFileAccess, e.what());
    }
  } else {
    config_ = sim::DefaultConfig();
  }
  clock_ = new QComboBox;
  clock_->addItems({"Real time", "Virtual time"});
  clock_->setCurrentIndex(config_.clock == sim::ClockMode::VirtualTime ? 1 : 0);
  samplesPerCheck_ = new QSpinBox;
  samplesPerCheck_->setRange(1, 1'000'000'000);
  samplesPerCheck_->setValue(config_.samplesPerCheck);
  boards_ = new QComboBox;
  for (const sim::BoardConfig& b : config_.boards) {
    const CatalogRow* row = FindCatalogRow(b.typeCode);
    const std::string_view name = row ? row->name : kUnknownDeviceName;
    boards_->addItem(QString("Device %1: %2 (type %3)")
                         .arg(b.device)
                         .arg(QString::fromUtf8(name.data(), qsizetype(name.size())))
                         .arg(b.typeCode));
  }
  pfi0_ = new QComboBox;
  pfi0_->addItems({"Silent", "Square wave"});
  pfi0Frequency_ = new QLineEdit;
  pfi0Level_ = new QLineEdit;
  inputs_ = new QTableWidget(0, kColumns);
  for (int c = 0; c < kColumns; ++c)
    inputs_->setHorizontalHeaderItem(c, new QTableWidgetItem(kHeadings[c]));
  inputs_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  auto* add = new QPushButton("Add Input");
  auto* remove = new QPushButton("Remove Input");
  connect(add, &QPushButton::clicked, this, [this] { addInput({}); });
  connect(remove, &QPushButton::clicked, this, [this] {
    if (inputs_->currentRow() >= 0) inputs_->removeRow(inputs_->currentRow());
  });

  auto* form = new QFormLayout;
  form->addRow("Clock:", clock_);
  form->addRow("Samples per status check (virtual time):", samplesPerCheck_);
  form->addRow("Board:", boards_);
  form->addRow("PFI0:", pfi0_);
  form->addRow("PFI0 frequency (Hz):", pfi0Frequency_);
  form->addRow("PFI0 level (V):", pfi0Level_);
  auto* rowButtons = new QHBoxLayout;
  rowButtons->addWidget(add);
  rowButtons->addWidget(remove);
  rowButtons->addStretch();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (save()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(inputs_);
  layout->addLayout(rowButtons);
  layout->addWidget(buttons);
  resize(760, 420);

  connect(boards_, &QComboBox::currentIndexChanged, this, [this](int i) {
    keepBoard();
    showBoard(i);
  });
  showBoard(boards_->currentIndex());
}

void BoardSetupDialog::addInput(const sim::InputConfig& in) {
  const int row = inputs_->rowCount();
  inputs_->insertRow(row);
  const sim::SignalConfig& s = in.signal;
  // The signal cell stays empty here because that column holds a combo box instead of an item.
  const QString cells[kColumns] = {QString::number(in.channel), {},
                                   Text(s.amplitude),           Text(s.offset),
                                   Text(s.frequency),           Text(s.phase),
                                   QString::number(s.output)};
  for (int c = 0; c < kColumns; ++c) {
    if (c != kSignal) inputs_->setItem(row, c, new QTableWidgetItem(cells[c]));
  }
  auto* kind = new QComboBox;
  for (const char* k : kSignals) kind->addItem(k);
  kind->setCurrentIndex(static_cast<int>(s.kind));
  inputs_->setCellWidget(row, kSignal, kind);
}

void BoardSetupDialog::showBoard(int index) {
  board_ = index;
  inputs_->setRowCount(0);
  // The index is -1 when the configuration has no boards; the entries are then emptied of rows and
  // disabled.
  const bool any = index >= 0 && index < int(config_.boards.size());
  for (QWidget* w : {static_cast<QWidget*>(pfi0_), static_cast<QWidget*>(pfi0Frequency_),
                     static_cast<QWidget*>(pfi0Level_), static_cast<QWidget*>(inputs_)})
    w->setEnabled(any);
  if (!any) return;
  const sim::BoardConfig& b = config_.boards[size_t(index)];
  // A frequency of 0 stands for a silent PFI0; there is no separate flag.
  pfi0_->setCurrentIndex(b.pfi0.frequency > 0 ? 1 : 0);
  // A silent PFI0 shows 10 as a starting value, which is stored only if Square wave is chosen. A
  // board at 50 Hz that is switched to Silent is kept as 0, so it shows 10 when it is next
  // selected.
  pfi0Frequency_->setText(Text(b.pfi0.frequency > 0 ? b.pfi0.frequency : 10.0));
  pfi0Level_->setText(Text(b.pfi0.level));
  for (const sim::InputConfig& in : b.inputs) addInput(in);
}

// Takes the shown board's entries back into the configuration; a cell that holds no
// number is recorded as a fault.
void BoardSetupDialog::keepBoard() {
  if (board_ < 0 || board_ >= int(config_.boards.size())) return;
  sim::BoardConfig& b = config_.boards[size_t(board_)];
  const std::string where = "device " + std::to_string(b.device);
  // Text that does not parse is noted and read as 0, so that the remaining cells are still read
  // and one pass can note several faults.
  auto number = [&](const QString& text, const std::string& what) {
    const std::optional<double> v = ParseNumber(text.toStdString(), Locale::C());
    if (!v)
      faults_.push_back(where + ", " + what + ": \"" + text.toStdString() + "\" is no number");
    return v.value_or(0.0);
  };
  const bool square = pfi0_->currentIndex() == 1;
  // The frequency text is not even parsed while Silent is chosen, so whatever it holds is no fault
  // then.
  b.pfi0.frequency = square ? number(pfi0Frequency_->text(), "PFI0 frequency") : 0.0;
  b.pfi0.level = number(pfi0Level_->text(), "PFI0 level");
  // The inputs are rebuilt from the table, which is how added and removed rows reach the
  // configuration.
  b.inputs.clear();
  for (int r = 0; r < inputs_->rowCount(); ++r) {
    auto cell = [&](int c) {
      return inputs_->item(r, c) ? inputs_->item(r, c)->text() : QString();
    };
    // Rows are counted from 1 in messages: r = 0 is reported as "input row 1".
    const std::string row = "input row " + std::to_string(r + 1) + " ";
    sim::InputConfig in;
    in.channel = static_cast<int16_t>(number(cell(kChannel), row + "channel"));
    in.signal.kind = static_cast<sim::SignalKind>(
        static_cast<QComboBox*>(inputs_->cellWidget(r, kSignal))->currentIndex());
    in.signal.amplitude = number(cell(kAmplitude), row + "amplitude");
    in.signal.offset = number(cell(kOffset), row + "offset");
    in.signal.frequency = number(cell(kFrequency), row + "frequency");
    in.signal.phase = number(cell(kPhase), row + "phase");
    in.signal.output = static_cast<int16_t>(number(cell(kOutput), row + "output"));
    b.inputs.push_back(in);
  }
}

std::string BoardSetupDialog::text() {
  // Edits to the shown board exist only in the widgets until this call, so it must precede
  // ConfigText.
  keepBoard();
  config_.clock =
      clock_->currentIndex() == 1 ? sim::ClockMode::VirtualTime : sim::ClockMode::RealTime;
  config_.samplesPerCheck = samplesPerCheck_->value();
  return ConfigText(config_);
}

bool BoardSetupDialog::save() {
  faults_.clear();
  const std::string written = text();
  std::string refused;
  for (const std::string& f : faults_) refused += "\n  " + f;
  if (refused.empty()) {
    try {
      sim::ParseConfig(written, file_.string());
    } catch (const sim::ConfigError& e) {
      refused = std::string("\n") + e.what();
    }
  }
  if (!refused.empty()) {
    ui_.tell("Board Setup", QString::fromStdString("The configuration is refused:" + refused));
    return false;
  }
  if (ui_.boardConfigNamed() &&
      ui_.ask("Board Setup", QString("%1 was named when the workbench started. Save the "
                                     "configuration into it, replacing what it holds?")
                                 .arg(QString::fromStdString(file_.string()))) !=
          UiServices::Answer::Save)
    return false;
  bool saved = false;
  ui_.perform([&] {
    WriteUserFile(file_, written);
    saved = true;
    if (file_ == ui_.boardConfig()) ui_.reloadBoard();
  });
  return saved;
}

}  // namespace kx::wb
