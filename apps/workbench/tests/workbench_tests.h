#pragma once

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace kx::wb {

class DocumentWindow;
class HostedControl;
class UiServices;

class DecimateTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void everyExtremeSurvives();
};

// A workbench on the simulated board in virtual time, with one control placed; messages
// that would open a box are recorded instead.
class WorkbenchFixture {
 public:
  // `faults`: the board's faults as a JSON list; none given, single-point reads fail.
  // `inputs`: the signals of device 1's inputs as a JSON list; none given, a sine on input
  // 0 and a triangle on input 1.
  explicit WorkbenchFixture(const char* faults = nullptr, const char* inputs = nullptr);
  ~WorkbenchFixture();
  UiServices& ui() { return *ui_; }
  DocumentWindow& window() { return *window_; }
  HostedControl& control();
  QString path(const QString& name) const { return dir_.filePath(name); }
  QStringList messages;

 private:
  QTemporaryDir dir_;
  std::unique_ptr<UiServices> ui_;
  std::unique_ptr<DocumentWindow> window_;
};

class FaceTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void layoutFollowsTheTwipTable();
  void optionButtonsAndSpinButtons();
  void textBoxesCommitOnFocusChange();
  void cancelDuringTriggerWait();
  void acquireAndSendStatesArePictured();
  void driverErrorsAreReported();
  void driverFaultsAreToldOnceAndMarkThePlot();
  void aLongRunShowsProgressAndStops();
  void densePlotIsPictured();
};

class HostTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void propertiesDialogApplies();
  void aboutBoxOpensAndCloses();
  void documentSavesAndReopens();
  void gridExportsToCsv();
  void savedNamesGetTheirSuffix();
  void aWaveformIsMadeShownAndSent();
  void worksheetGrowsAndLayoutIsKept();
  void boardSetupChecksAndWrites();
  void faceEditsAreAskedAboutOnClose();
  void aNewAccountKeepsSetupAndRecentFiles();
  void everyHostReadsOneBoardConfiguration();
  void boardSetupAppliesAtOnceAndAsksForANamedFile();
};

class PlotTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void cursorsOnAdjacentPeaksReadTheSine();
  void triggerLineIsTheBoardsLevel();
  void gridAndPlotShareTheLocale();
  void legendColoursStayWithTheirKeys();
  void aWaveToSendIsTimedByItsUpdateRate();
  void lanesGiveEachChannelItsOwnScale();
  void sixteenColoursAreDistinguishable();
  void theLegendFitsAndFollowsTheChannelList();
  void aDoubleClickFitsWithoutMovingACursor();
  void gridTimesAndHeadings();
  void sixteenLanesArePictured();
};

// The smaller things a day at the bench meets: each with its fix.
class DetailTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void gridCopiesItsSelectionWithHeadings();
  void propertiesOkWithoutChangesKeepsTheDocument();
  void stopReachesARunOnAnyControl();
  void quittingDuringARunClosesOnceItEnds();
  void aTriggerWaitShowsABusyBar();
  void menusHaveTheirShortcutsAndRememberTheWave();
  void aDeletedDocumentLeavesRecentFiles();
  void aSinglePointRunIsTitledAsOne();
  void spinButtonsShowTheFocus();
};

// One verdict: a failed, refused or stopped run is never shown or exported as good.
class VerdictTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void aFailedRunIsShownAndNotExportedAsGood();
  void aFailedSinglePointIsFailedToo();
  void aStoppedRunSaysSoAndKeepsThePreviousRun();
  void aNewDocumentIsRestored();
  void aRefusedSettingIsShownOnItsPage();
  void anUnreachableTriggerIsToldAsTheRunStarts();
  void twoControlsOnOneBoardAreJudgedApart();
};

// Record: a continuous recording shown in a strip chart that scrolls with it.
class RecordTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void theChartKeepsTheLastSecondsAtTheirInstants();
  void aRecordingScrollsAndStops();
};

// What a scale factor changes: the window on the screen, captions in their rectangles.
class ScaleTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void windowFitsTheScreen();
  void aFrameIsPlacedWithinTheScreen();
  void captionsFit();
};

// Saves what a widget shows as NAME.png in $KX_PICTURES_DIR, by default the build's
// pictures folder.
void SavePicture(class QWidget& w, const QString& name);

}  // namespace kx::wb
