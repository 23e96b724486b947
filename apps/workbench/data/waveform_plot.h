#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "workbench/data/traces.h"

namespace kx::wb {

// The waveforms of the last operation against time, each at the true instant of each of
// its samples, drawn with QPainter from a min/max decimation to about two points per
// pixel column. Overlaid, every trace shares one volts axis and a legend above the plot
// names each by its key, in the channel list's order, wrapping into as many lines as the
// keys need; in lanes, each trace has a lane of its own with its own volts scale, its
// name and unit. A key keeps its colour for as long as the plot lives. The wheel zooms
// the time axis around the pointer (with Ctrl the volts of the axis, or of the lane,
// under it), a drag pans, a double click fits everything and keeps the cursors. A left
// click places cursor 1, a right click cursor 2; the readout gives each cursor's time
// and every trace's value there, then the time between them, its inverse and each
// trace's change.
class WaveformPlot : public QWidget {
  Q_OBJECT
 public:
  enum class Layout { Overlaid, Lanes };

  explicit WaveformPlot(QWidget* parent = nullptr);

  void setData(PlotData data);
  const PlotData& data() const { return data_; }
  void setLayout(Layout layout);
  Layout layout() const { return layout_; }
  // The decimal separator of the numbers shown (the grid's locale).
  void setDecimal(char decimal);
  // Shows everything: every trace's time span and every sample's value.
  void fit();
  // The visible window, in seconds and volts (overlaid; lanes take the time span).
  void setView(double t0, double t1, double v0, double v1);
  double viewStart() const { return t0_; }
  double viewEnd() const { return t1_; }
  void setCursor(int which, double time);  // which: 0 or 1
  std::optional<double> cursor(int which) const { return cursors_[which & 1]; }
  QString readout() const;
  // The colour that the trace of a key is drawn in.
  QColor colourOf(const std::string& key) const;
  // The legend's keys in the order it shows them, and where it lies (overlaid).
  QStringList legend() const;
  QRectF legendRect(const QSize& size) const;
  // Where trace i's lane lies (lanes), or the shared area (overlaid).
  QRectF laneRect(const QSize& size, size_t i) const;
  // Draws the plot onto a painter of the given size: what paintEvent shows.
  void render(QPainter& p, const QSize& size) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // A range of volts shown over a height.
  struct Scale {
    double lo = -1, hi = 1;
  };
  QRectF plotArea(const QSize& size) const;
  double gutter() const;
  int legendLines(double width) const;
  double timeAt(double x, const QSize& size) const;
  double xOf(double t, const QRectF& area) const;
  static double yOf(double v, const QRectF& rect, const Scale& s);
  // The lane under a point, or none (overlaid, or outside every lane).
  std::optional<size_t> laneAt(const QPointF& at) const;
  void drawHeader(QPainter& p, const QSize& size) const;
  void drawTimeAxis(QPainter& p, const QRectF& area) const;
  void drawValueAxis(QPainter& p, const QRectF& rect, const Scale& s, int most,
                     double labels) const;
  void drawLaneName(QPainter& p, const QRectF& rect, const Trace& t, const Scale& s) const;
  void drawLegend(QPainter& p, const QSize& size) const;
  void drawTrigger(QPainter& p, const QRectF& rect, const Scale& s) const;
  void drawTrace(QPainter& p, const QRectF& rect, const Scale& s, const Trace& t) const;
  void drawCursors(QPainter& p, const QRectF& area) const;
  QString number(double v) const;
  QString localised(QString s) const;
  std::optional<double> valueAt(const Trace& t, double time) const;

  PlotData data_;
  Layout layout_ = Layout::Overlaid;
  std::map<std::string, int> colours_;  // each key's colour, for as long as the plot lives
  char decimal_ = '.';
  double t0_ = 0, t1_ = 1;
  Scale shared_;              // overlaid
  std::vector<Scale> lanes_;  // one per trace
  std::optional<double> cursors_[2];
  QPointF pressedAt_;
  bool dragged_ = false;
  // The cursor a click moved, as it was before: a double click puts it back, since its
  // first click was no cursor's.
  std::optional<std::pair<int, std::optional<double>>> beforeClick_;
  bool doubleClicked_ = false;
};

}  // namespace kx::wb
