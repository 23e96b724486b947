#pragma once

#include <QWidget>
#include <optional>

#include "data/traces.h"

namespace kx::wb {

// The waveforms of the last operation against time, one trace per channel, drawn with
// QPainter from a min/max decimation to about two points per pixel column. The wheel
// zooms the time axis around the pointer (with Ctrl the value axis), a drag pans, a
// double click fits everything. A left click places cursor 1, a right click cursor 2;
// the readout gives each cursor's time and the first trace's value there, and the
// differences, with the inverse of the time difference.
class WaveformPlot : public QWidget {
  Q_OBJECT
 public:
  explicit WaveformPlot(QWidget* parent = nullptr);

  void setData(PlotData data);
  const PlotData& data() const { return data_; }
  // Shows everything: the longest trace's time span and every sample's value.
  void fit();
  // The visible window, in seconds and volts.
  void setView(double t0, double t1, double v0, double v1);
  void setCursor(int which, double time);  // which: 0 or 1
  QString readout() const;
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
  void drawTrace(QPainter& p, const QRectF& area, const Trace& t) const;
  std::optional<double> valueAt(double time) const;

  PlotData data_;
  double t0_ = 0, t1_ = 1, v0_ = -1, v1_ = 1;
  std::optional<double> cursors_[2];
  QPointF pressedAt_;
  bool dragged_ = false;
};

}  // namespace kx::wb
