#pragma once

#include <QColor>
#include <QWidget>
#include <map>
#include <optional>
#include <string>

#include "data/traces.h"

namespace kx::wb {

// The waveforms of the last operation against time, one trace per channel at the true
// instant of each of its samples, drawn with QPainter from a min/max decimation to
// about two points per pixel column. Both axes have ticks, grid lines and units chosen
// for the span shown; a legend names each trace by its key in a colour the key keeps.
// The wheel zooms the time axis around the pointer (with Ctrl the value axis), a drag
// pans, a double click fits everything and keeps the cursors. A left click places
// cursor 1, a right click cursor 2; the readout gives each cursor's time and every
// trace's value there, then the time between them, its inverse and each trace's change.
class WaveformPlot : public QWidget {
  Q_OBJECT
 public:
  explicit WaveformPlot(QWidget* parent = nullptr);

  void setData(PlotData data);
  const PlotData& data() const { return data_; }
  // The decimal separator of the numbers shown (the grid's locale).
  void setDecimal(char decimal);
  // Shows everything: every trace's time span and every sample's value.
  void fit();
  // The visible window, in seconds and volts.
  void setView(double t0, double t1, double v0, double v1);
  double viewStart() const { return t0_; }
  double viewEnd() const { return t1_; }
  void setCursor(int which, double time);  // which: 0 or 1
  QString readout() const;
  // The colour that the trace of a key is drawn in.
  QColor colourOf(const std::string& key) const;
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
  QRectF plotArea(const QSize& size) const;
  double timeAt(double x, const QSize& size) const;
  double xOf(double t, const QRectF& area) const;
  double yOf(double v, const QRectF& area) const;
  void drawAxes(QPainter& p, const QRectF& area) const;
  void drawLegend(QPainter& p, const QRectF& area) const;
  void drawTrigger(QPainter& p, const QRectF& area) const;
  void drawTrace(QPainter& p, const QRectF& area, const Trace& t) const;
  QString number(double v) const;
  std::optional<double> valueAt(const Trace& t, double time) const;

  PlotData data_;
  std::map<std::string, int> colours_;  // each key's colour, for as long as the plot lives
  char decimal_ = '.';
  double t0_ = 0, t1_ = 1, v0_ = -1, v1_ = 1;
  std::optional<double> cursors_[2];
  QPointF pressedAt_;
  bool dragged_ = false;
};

}  // namespace kx::wb
