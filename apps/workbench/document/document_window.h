#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>
#include <vector>

#include "automation/property_bag.h"
#include "host/document.h"
#include "host/wave.h"
#include "workbench/document/recent_files.h"

class QAction;
class QMenu;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTableView;
class QLabel;

namespace kx::wb {

class ChannelTable;
class GridView;
class RunStatus;
class HostedControl;
class UiServices;
class WaveformPlot;

// The workbench's document window: a worksheet holding one or more controls, each
// created through its class object by class identifier; the kestrix JSON documents
// through File New, Open, Save and Save As; the control's property pages and about box;
// and the data of the current control as a grid and a plot.
class DocumentWindow : public QMainWindow {
  Q_OBJECT
 public:
  DocumentWindow(UiServices& ui, RecentFiles recent, QWidget* parent = nullptr);
  ~DocumentWindow() override;

  // Each raises the automation error of what failed, leaving the document as it was.
  HostedControl& addControl();
  void removeCurrent();
  void select(HostedControl* c);
  void newDocument();
  void openDocument(const QString& file);
  void saveDocument(const QString& file);
  HostedControl* current() const { return current_; }
  const std::vector<std::unique_ptr<HostedControl>>& controls() const { return controls_; }
  bool modified() const { return modified_; }
  const QString& file() const { return file_; }
  WaveformPlot& plot() const { return *plot_; }
  QWidget& worksheet() const { return *sheet_; }
  QTabWidget& dataTabs() const { return *tabs_; }
  ChannelTable& grid() const { return *grid_; }
  GridView& gridView() const { return *gridView_; }
  RunStatus& runStatus() const { return *runStatus_; }
  // Stop (Esc): the host-side stop of the current control's running operation.
  QAction& stopAction() const { return *stop_; }
  // Lanes: each channel of the plot in a lane of its own; else overlaid.
  QAction& lanesAction() const { return *lanes_; }
  QAction& exitAction() const { return *exit_; }
  void stop();
  // Edit > Properties on the current control, and Help > About, as the menus run them.
  void showProperties();
  void showAbout();
  // Tools > Board Setup, on the simulated board's configuration file.
  void showBoardSetup();
  // File > Export: the current control's last acquisition as a CSV table, a sigrok
  // session or an HDF5 file, as FILE's suffix says. Raises 75 naming the file, and 5 for
  // a run that is not good (failed or stopped) or no acquisition at all.
  void exportData(const QString& file);
  // Record: a continuous recording of the current control for `seconds`, shown in the
  // Recording tab's lanes as it runs, the last kStripSeconds of it; Stop ends it. The
  // status bar gives its verdict.
  void record(double seconds);
  WaveformPlot& strip() const { return *strip_; }
  // The waveform that Send sends from the first channel of the current control: its
  // record's Data, shown in the plot at once. Raise the automation error of what failed.
  void setWaveform(std::vector<double> samples);
  // `count` samples of the wave at the control's Rate.
  void generateWaveform(const host::WaveSpec& wave, int32_t count);
  // A column of a CSV file (named or numbered; empty: the first that is not "time").
  void importWaveform(const QString& file, const QString& column);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildMenus();
  void buildToolBar();
  void restoreLayout();
  void saveLayout() const;
  void fitSheet();
  // Brings the running indicator and Stop in step with the control that runs (the
  // current one first).
  void showRun();
  HostedControl* runningControl() const;
  void rebuildRecentMenu();
  // Puts the document first in the recent files; a list that cannot be kept is told once.
  void remember(const QString& file);
  void tellRecentFailure();
  HostedControl& place(std::string name, std::string_view classId, const PropertyBag* bag);
  void clear();
  void setModified(bool m);
  // Every control's saved settings, as a document would hold them.
  std::vector<MemoryPropertyBag::Entries> settings() const;
  // Marks the document changed when a saved setting differs from what was seen last,
  // whoever changed it (the face, the pages, the host); `seen_` then holds the new ones.
  void noteChanges();
  // Commits what the user typed on a face and has not committed yet.
  void commitEdits();
  void updateTitle();
  void onControlEvent(HostedControl& c, std::string_view event);
  void onRunStarted(HostedControl& c);
  void onRunJudged(HostedControl& c);
  QString runTitle(const HostedControl& c, bool send, const QString& what) const;
  void showData();
  // The grid and the plot show the channels of `c` (none: nothing); once it has run, the
  // plot's title names the run and its verdict.
  void showChannels(HostedControl* c);
  std::string nextName() const;
  // Asks about unsaved changes; false when the user cancels.
  bool settle();
  bool saveAs();
  bool save();
  void run(const std::function<void()>& action);

  UiServices& ui_;
  RecentFiles recent_;
  QWidget* sheet_;
  QScrollArea* scroll_;
  QSplitter* split_;
  QTabWidget* tabs_;
  std::vector<std::unique_ptr<HostedControl>> controls_;
  std::vector<host::ControlSettings> foreign_;  // controls of other classes, kept as read
  HostedControl* current_ = nullptr;
  ChannelTable* grid_;
  GridView* gridView_;
  WaveformPlot* plot_;
  WaveformPlot* strip_;
  double lastRecordSeconds_ = 10;
  QMenu* recentMenu_ = nullptr;
  QAction* stop_ = nullptr;
  QAction* lanes_ = nullptr;
  QAction* exit_ = nullptr;
  bool closing_ = false;  // closes once the running operation has ended
  host::WaveSpec lastWave_{host::WaveSpec::Shape::Sine, 10, 1, 0};  // Generate's last values
  int lastPoints_ = 1000;
  RunStatus* runStatus_ = nullptr;
  bool recentFailureTold_ = false;
  QString file_;
  bool modified_ = false;
  std::vector<MemoryPropertyBag::Entries> seen_;
  int watcher_ = 0;
};

}  // namespace kx::wb
