#include "workbench/document/document_window.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/text.h"
#include "core/identifiers.h"
#include "host/document_file.h"
#include "host/late_bound.h"
#include "workbench/board/board_setup_dialog.h"
#include "workbench/data/channel_table.h"
#include "workbench/data/grid_view.h"
#include "workbench/data/waveform_plot.h"
#include "workbench/document/generator_dialog.h"
#include "workbench/document/hosted_control.h"
#include "workbench/document/properties_dialog.h"
#include "workbench/document/run_status.h"
#include "workbench/document/save_name.h"
#include "workbench/document/window_constants.h"
#include "workbench/face/element_image.h"
#include "workbench/host/ui_services.h"

namespace kx::wb {

namespace {

const char* const kDocumentFilter = "KestrixDAQ documents (*.json);;All files (*)";
// The files an acquisition is exported as, each chosen by its suffix.
// How often a window waiting to close looks whether the operation has ended.
constexpr int kCloseWaitMs = 20;
const char* const kDataFilter = "CSV tables (*.csv);;sigrok sessions (*.sr);;HDF5 files (*.h5)";

}  // namespace

DocumentWindow::DocumentWindow(UiServices& ui, RecentFiles recent, QWidget* parent)
    : QMainWindow(parent), ui_(ui), recent_(std::move(recent)) {
  setWindowIcon(QIcon(ElementImage(32)));
  sheet_ = new QWidget;
  sheet_->setObjectName("worksheet");
  sheet_->setMinimumSize(kSheetSize);
  scroll_ = new QScrollArea;
  scroll_->setWidget(sheet_);
  grid_ = new ChannelTable(this);
  gridView_ = new GridView([this](const QString& text) { ui_.tell("Copy", text); });
  gridView_->setModel(grid_);
  plot_ = new WaveformPlot;
  tabs_ = new QTabWidget;
  tabs_->addTab(plot_, "Plot");
  tabs_->addTab(gridView_, "Grid");
  strip_ = new WaveformPlot;
  strip_->setLayout(WaveformPlot::Layout::Lanes);
  tabs_->addTab(strip_, "Recording");
  split_ = new QSplitter(Qt::Vertical);
  split_->addWidget(scroll_);
  split_->addWidget(tabs_);
  // The worksheet keeps the height of a control; the rest goes to the data, whose lanes
  // need the room.
  split_->setStretchFactor(0, 0);
  split_->setStretchFactor(1, 1);
  split_->setSizes({kSheetSize.height() + 2 * kPlacementGap, kWindowSize.height()});
  setCentralWidget(split_);
  buildMenus();
  buildToolBar();
  runStatus_ = new RunStatus;
  statusBar()->addPermanentWidget(runStatus_);
  restoreLayout();
  updateTitle();
  watcher_ = ui_.addRefresher([this] {
    noteChanges();
    showRun();
  });
}

DocumentWindow::~DocumentWindow() {
  // The refresher goes first so that it cannot run on a window being torn down. The controls are
  // then destroyed while the members their hooks reach still exist.
  ui_.removeRefresher(watcher_);
  clear();
}

void DocumentWindow::run(const std::function<void()>& action) { ui_.perform(action); }

void DocumentWindow::buildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  file->addAction("&New", QKeySequence::New, this, [this] {
    if (settle()) run([this] { newDocument(); });
  });
  file->addAction("&Open...", QKeySequence::Open, this, [this] {
    if (!settle()) return;
    const QString f = QFileDialog::getOpenFileName(this, "Open", {}, kDocumentFilter);
    if (!f.isEmpty()) run([this, f] { openDocument(f); });
  });
  file->addAction("&Save", QKeySequence::Save, this, [this] { save(); });
  // Not every platform's key theme has a Save As: the common one.
  file->addAction("Save &As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this,
                  [this] { saveAs(); });
  recentMenu_ = file->addMenu("&Recent Files");
  rebuildRecentMenu();
  connect(file, &QMenu::aboutToShow, this, [this] { rebuildRecentMenu(); });
  file->addSeparator();
  file->addAction("&Export Channels...", this, [this] {
    const QString f = AskSaveName(this, "Export", {}, kDataFilter, "csv");
    if (!f.isEmpty()) run([this, f] { exportData(f); });
  });
  file->addSeparator();
  exit_ = file->addAction("E&xit", QKeySequence::Quit, this, &QWidget::close);

  QMenu* edit = menuBar()->addMenu("&Edit");
  edit->addAction("&Add Control", this, [this] { run([this] { addControl(); }); });
  edit->addAction("&Remove Control", this, [this] { run([this] { removeCurrent(); }); });
  edit->addSeparator();
  edit->addAction("&Properties...", this, [this] { showProperties(); });

  QMenu* wave = menuBar()->addMenu("&Waveform");
  wave->addAction("&Generate...", this, [this] {
    GeneratorDialog dialog(this);
    dialog.setWave(lastWave_, lastPoints_);
    if (dialog.exec() != QDialog::Accepted) return;
    lastWave_ = dialog.wave();
    lastPoints_ = dialog.points();
    run([&] { generateWaveform(dialog.wave(), dialog.points()); });
  });
  wave->addAction("&Record...", this, [this] {
    bool ok = false;
    const double seconds = QInputDialog::getDouble(
        this, "Record", "Seconds to record (Stop ends it sooner):", lastRecordSeconds_, 0.001, 1e7,
        3, &ok);
    if (!ok) return;
    lastRecordSeconds_ = seconds;
    run([&] { record(seconds); });
  });
  wave->addAction("&Import CSV Column...", this, [this] {
    const QString f =
        QFileDialog::getOpenFileName(this, "Import", {}, "CSV (*.csv);;All files (*)");
    if (f.isEmpty()) return;
    bool ok = false;
    const QString column = QInputDialog::getText(
        this, "Import", "Column (name or number; empty: the first after time):", QLineEdit::Normal,
        {}, &ok);
    if (ok) run([&] { importWaveform(f, column.trimmed()); });
  });

  QMenu* tools = menuBar()->addMenu("&Tools");
  QAction* setup = tools->addAction("&Board Setup...", this, [this] { showBoardSetup(); });
  setup->setEnabled(!ui_.boardConfig().empty());

  QMenu* help = menuBar()->addMenu("&Help");
  help->addAction("&About AnalogIO...", this, [this] { showAbout(); });
}

// A document deleted or moved since it was opened leaves the list.
void DocumentWindow::rebuildRecentMenu() {
  if (!recent_.prune()) tellRecentFailure();
  recentMenu_->clear();
  for (const QString& f : recent_.files()) {
    recentMenu_->addAction(f, this, [this, f] {
      if (settle()) run([this, f] { openDocument(f); });
    });
  }
  recentMenu_->setEnabled(!recent_.files().empty());
}

void DocumentWindow::remember(const QString& file) {
  if (!recent_.add(file)) tellRecentFailure();
  rebuildRecentMenu();
}

void DocumentWindow::tellRecentFailure() {
  if (std::exchange(recentFailureTold_, true)) return;
  statusBar()->showMessage("The list of recent files is kept for this session only: " +
                           recent_.error());
}

std::string DocumentWindow::nextName() const {
  // Takes the lowest free number, ignoring case: with AnalogIO1 and analogio3 placed, the next
  // name is AnalogIO2. The loop ends because the placed controls are finite.
  for (int n = 1;; ++n) {
    const std::string name = "AnalogIO" + std::to_string(n);
    if (std::none_of(controls_.begin(), controls_.end(),
                     [&](const auto& c) { return EqualsNoCase(c->name(), name); }))
      return name;
  }
}

HostedControl& DocumentWindow::place(std::string name, std::string_view classId,
                                     const PropertyBag* bag) {
  // The hooks reach the control once it exists; it raises no event while it is made.
  auto self = std::make_shared<HostedControl*>(nullptr);
  // A change notification marks the document changed only when a saved setting changed:
  // the pages' OK writes every value back, most of them as they were.
  HostedControl::Hooks hooks{[this](std::string_view) { noteChanges(); },
                             [this, self](std::string_view e) {
                               if (*self) onControlEvent(**self, e);
                             },
                             [this, self] {
                               if (*self) select(*self);
                             },
                             [this, self] {
                               if (*self) onRunStarted(**self);
                             },
                             [this, self] {
                               if (*self) onRunJudged(**self);
                             }};
  auto made = std::make_unique<HostedControl>(ui_, std::move(name), classId, bag, hooks, sheet_);
  *self = made.get();
  int x = kPlacementGap;
  for (const auto& c : controls_) x = std::max(x, c->geometry().right() + kPlacementGap);
  made->move(x, kPlacementGap);
  made->show();
  made->installEventFilter(this);
  controls_.push_back(std::move(made));
  fitSheet();
  select(controls_.back().get());
  return *controls_.back();
}

HostedControl& DocumentWindow::addControl() {
  HostedControl& c = place(nextName(), kAnalogIOClassId, nullptr);
  setModified(true);
  return c;
}

// A control whose operation is still running (the removal came in through its yield)
// cannot go: it is asked to stop instead.
void DocumentWindow::removeCurrent() {
  if (!current_) Raise(err::InvalidCall, "No control is selected");
  if (ui_.busy()) {
    current_->requestStop();
    Raise(err::InvalidCall,
          "An operation is running: it has been asked to stop; remove the control "
          "once it has ended");
  }
  const auto it = std::find_if(controls_.begin(), controls_.end(),
                               [&](const auto& p) { return p.get() == current_; });
  current_ = nullptr;
  controls_.erase(it);
  select(controls_.empty() ? nullptr : controls_.back().get());
  setModified(true);
}

void DocumentWindow::select(HostedControl* c) {
  // Pressing the control that is already current changes nothing, so repeated clicks and inputs do
  // not reload the data. A null pointer deselects.
  if (c == current_) return;
  current_ = c;
  for (const auto& p : controls_) p->setSelected(p.get() == c);
  showData();
}

// Empties the document but leaves the file name and the modified mark to the caller. The foreign
// settings must go too, or the next save would write them into a different document.
void DocumentWindow::clear() {
  current_ = nullptr;
  grid_->clear();
  controls_.clear();
  foreign_.clear();
}

void DocumentWindow::newDocument() {
  // Checked before anything is cleared: the running operation's control would otherwise be
  // destroyed beneath its own call.
  if (ui_.busy()) Raise(err::InvalidCall, "An operation is running: stop it first");
  clear();
  file_.clear();
  addControl();
  // Adding the control marked the document as changed; a new document starts unmodified, with this
  // control's settings as the snapshot.
  setModified(false);
}

void DocumentWindow::openDocument(const QString& file) {
  if (ui_.busy()) Raise(err::InvalidCall, "An operation is running: stop it first");
  // Loaded in full before the old document is cleared, so a file that cannot be read leaves the
  // current one in place.
  const host::Document doc = host::LoadDocument(file.toStdString());
  clear();
  file_ = file;
  for (const host::ControlSettings& s : doc.controls) {
    if (!EqualsNoCase(s.classId, kAnalogIOClassId)) {
      foreign_.push_back(s);  // written back unchanged on save
      continue;
    }
    const MemoryPropertyBag bag(s.entries);
    place(s.name, s.classId, &bag);
  }
  // Each place() selected its control, leaving the last one current; the document opens on its
  // first instead.
  if (!controls_.empty()) select(controls_.front().get());
  setModified(false);
  remember(file);
}

void DocumentWindow::saveDocument(const QString& file) {
  host::Document doc;
  for (const auto& c : controls_) {
    MemoryPropertyBag bag;
    c->control().WriteProperties(bag);
    doc.put({c->name(), std::string(kAnalogIOClassId), bag.entries()});
  }
  for (const host::ControlSettings& s : foreign_) doc.put(s);
  // The file name, the modified mark and the recent list change only once the write has returned,
  // so a failed save keeps the old name and the unsaved state.
  host::SaveDocument(file.toStdString(), doc);
  file_ = file;
  setModified(false);
  remember(file);
}

void DocumentWindow::showProperties() {
  if (!current_) return ui_.tell("Properties", "No control is selected.");
  // The dialog shares ownership of the control while it is open. Changes applied there need no
  // mark here, since noteChanges() finds them.
  PropertiesDialog dialog({current_->controlRef()}, current_->site().locale(), ui_, this);
  dialog.exec();
}

void DocumentWindow::showBoardSetup() {
  if (ui_.busy()) return ui_.tell("Board Setup", "An operation is running: stop it first.");
  std::unique_ptr<BoardSetupDialog> dialog;
  run([&] { dialog = std::make_unique<BoardSetupDialog>(ui_.boardConfig(), ui_, this); });
  if (dialog) dialog->exec();
}

void DocumentWindow::showAbout() {
  if (!current_) return ui_.tell("About", "No control is selected.");
  run([this] { current_->control().ShowAboutBox(); });
}

void DocumentWindow::setModified(bool m) {
  // Taken even when the mark was already clear, because the controls may now belong to another
  // document and the old snapshot would make them look changed.
  if (!m) seen_ = settings();
  if (m == modified_) return;
  modified_ = m;
  updateTitle();
}

// The entries follow the order of the controls, so adding or removing a control makes the result
// differ as well.
std::vector<MemoryPropertyBag::Entries> DocumentWindow::settings() const {
  std::vector<MemoryPropertyBag::Entries> all;
  for (const auto& c : controls_) {
    MemoryPropertyBag bag;
    c->control().WriteProperties(bag);
    all.push_back(bag.entries());
  }
  return all;
}

void DocumentWindow::noteChanges() {
  std::vector<MemoryPropertyBag::Entries> now = settings();
  if (now == seen_) return;
  // Storing the new settings lets one change mark the document once. Going from value A to B and
  // back to A still leaves it modified, since nothing here clears the mark.
  seen_ = std::move(now);
  setModified(true);
}

void DocumentWindow::commitEdits() {
  for (const auto& c : controls_) c->face().commitEdit();
}

void DocumentWindow::updateTitle() {
  const QString name = file_.isEmpty() ? "Untitled" : QFileInfo(file_).fileName();
  // The two-argument form of arg() fills both places in one pass, so a percent sign and digit in a
  // file name are not taken for a placeholder. A changed run.json shows as "run.json * - Kestrix
  // Workbench".
  setWindowTitle(QString("%1%2 - Kestrix Workbench").arg(name, modified_ ? " *" : ""));
}

bool DocumentWindow::save() {
  commitEdits();
  if (file_.isEmpty()) return saveAs();
  bool saved = false;
  // The action must have run by the time run() returns: it refers to a local, and the flag is read
  // right after. The flag is set after the write, so true means the document was saved.
  run([&] {
    saveDocument(file_);
    saved = true;
  });
  return saved;
}

bool DocumentWindow::saveAs() {
  commitEdits();
  const QString f = AskSaveName(this, "Save As", file_, kDocumentFilter, "json");
  if (f.isEmpty()) return false;
  bool saved = false;
  run([&] {
    saveDocument(f);
    saved = true;
  });
  return saved;
}

bool DocumentWindow::settle() {
  // Text still being typed is committed before the mark is read, as it may itself be an unsaved
  // change.
  commitEdits();
  if (!modified_) return true;
  const UiServices::Answer answer =
      ui_.ask("Kestrix Workbench", "The document has unsaved changes. Save them?");
  if (answer == UiServices::Answer::Cancel) return false;
  // Choosing to save is not enough to go on: a failed save, or a cancelled file name prompt for an
  // untitled document, also returns false and keeps the document.
  return answer == UiServices::Answer::Discard || save();
}

// A window closing while an operation runs asks it to stop and closes once it has
// ended: the operation's caller is still on the stack until then.
void DocumentWindow::closeEvent(QCloseEvent* event) {
  if (ui_.busy()) {
    stop();
    event->ignore();
    if (closing_) return;
    closing_ = true;
    statusBar()->showMessage("Stopping the running operation; the window closes once it has ended");
    auto* wait = new QTimer(this);
    connect(wait, &QTimer::timeout, this, [this, wait] {
      if (ui_.busy()) return;
      wait->deleteLater();
      closing_ = false;
      close();
    });
    wait->start(kCloseWaitMs);
    return;
  }
  if (!settle()) {
    event->ignore();
    return;
  }
  saveLayout();
  event->accept();
}

}  // namespace kx::wb
