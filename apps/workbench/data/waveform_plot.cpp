#include "data/waveform_plot.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "data/decimate.h"

namespace kx::wb {

namespace {

constexpr double kMargin = 8;
constexpr double kReadoutHeight = 32;  // two lines: the window, then the cursors

const QColor kTraceColours[] = {QColor(0, 90, 200), QColor(200, 40, 40), QColor(0, 140, 60),
                                QColor(160, 80, 0), QColor(120, 0, 160), QColor(0, 140, 150),
                                QColor(90, 90, 90), QColor(200, 0, 120)};

double SampleTime(const Trace& t, size_t i) { return t.deltaT > 0 ? i * t.deltaT : double(i); }

QString Number(double v) { return QString::number(v, 'g', 6); }

}  // namespace

WaveformPlot::WaveformPlot(QWidget* parent) : QWidget(parent) {
  setMinimumSize(320, 200);
  setMouseTracking(false);
}

void WaveformPlot::setData(PlotData data) {
  data_ = std::move(data);
  cursors_[0].reset();
  cursors_[1].reset();
  fit();
}

void WaveformPlot::fit() {
  double tEnd = 0, lo = INFINITY, hi = -INFINITY;
  for (const Trace& t : data_.traces) {
    if (t.samples.empty()) continue;
    tEnd = std::max(tEnd, SampleTime(t, t.samples.size() - 1));
    for (double v : t.samples) {
      if (std::isnan(v)) continue;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  if (data_.triggerLevel) {
    lo = std::min(lo, *data_.triggerLevel);
    hi = std::max(hi, *data_.triggerLevel);
  }
  if (!(lo <= hi)) lo = -1, hi = 1;
  const double pad = hi > lo ? (hi - lo) * 0.05 : 1.0;
  setView(0, tEnd > 0 ? tEnd : 1, lo - pad, hi + pad);
}

void WaveformPlot::setView(double t0, double t1, double v0, double v1) {
  if (!(t1 > t0) || !(v1 > v0)) return;
  t0_ = t0, t1_ = t1, v0_ = v0, v1_ = v1;
  update();
}

void WaveformPlot::setCursor(int which, double time) {
  cursors_[which & 1] = time;
  update();
}

QRectF WaveformPlot::plotArea(const QSize& size) const {
  return QRectF(kMargin, kMargin + kReadoutHeight, size.width() - 2 * kMargin,
                size.height() - 2 * kMargin - kReadoutHeight);
}

double WaveformPlot::timeAt(double x, const QSize& size) const {
  const QRectF a = plotArea(size);
  return t0_ + (x - a.left()) / a.width() * (t1_ - t0_);
}

std::optional<double> WaveformPlot::valueAt(double time) const {
  if (data_.traces.empty() || data_.traces[0].samples.empty()) return std::nullopt;
  const Trace& t = data_.traces[0];
  const double step = t.deltaT > 0 ? t.deltaT : 1.0;
  const double i = std::clamp(std::round(time / step), 0.0, double(t.samples.size() - 1));
  return t.samples[static_cast<size_t>(i)];
}

QString WaveformPlot::readout() const {
  QStringList parts;
  for (int c = 0; c < 2; ++c) {
    if (!cursors_[c]) continue;
    const std::optional<double> v = valueAt(*cursors_[c]);
    parts << QString("C%1: t=%2 s v=%3 V")
                 .arg(c + 1)
                 .arg(Number(*cursors_[c]))
                 .arg(v ? Number(*v) : "-");
  }
  if (cursors_[0] && cursors_[1]) {
    const double dt = *cursors_[1] - *cursors_[0];
    const std::optional<double> a = valueAt(*cursors_[0]), b = valueAt(*cursors_[1]);
    parts << QString("Δt=%1 s 1/Δt=%2 Hz Δv=%3 V")
                 .arg(Number(dt))
                 .arg(dt != 0 ? Number(1.0 / dt) : "-")
                 .arg(a && b ? Number(*b - *a) : "-");
  }
  return parts.join("   ");
}

void WaveformPlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  render(p, size());
}

void WaveformPlot::render(QPainter& p, const QSize& size) const {
  p.fillRect(QRect(QPoint(0, 0), size), palette().base());
  const QRectF area = plotArea(size);
  p.setPen(palette().mid().color());
  p.drawRect(area);
  p.setPen(palette().text().color());
  p.drawText(QRectF(kMargin, 0, size.width() - 2 * kMargin, kMargin + kReadoutHeight),
             Qt::AlignLeft | Qt::AlignVCenter,
             QString("%1 s … %2 s, %3 V … %4 V\n%5")
                 .arg(Number(t0_), Number(t1_), Number(v0_), Number(v1_), readout()));
  p.save();
  p.setClipRect(area);
  if (data_.triggerLevel) {
    const double y = area.bottom() - (*data_.triggerLevel - v0_) / (v1_ - v0_) * area.height();
    p.setPen(QPen(QColor(230, 120, 0), 1, Qt::DashLine));
    p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
  }
  for (const Trace& t : data_.traces) drawTrace(p, area, t);
  p.setPen(QPen(palette().text().color(), 1, Qt::DotLine));
  for (const auto& c : cursors_) {
    if (!c) continue;
    const double x = area.left() + (*c - t0_) / (t1_ - t0_) * area.width();
    p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
  }
  p.restore();
}

// Fewer samples than pixel columns: a line through the samples. More: each column's
// extremes as a one-pixel span, stretched to meet the next column's span so that the
// trace stays joined. Spans are filled rectangles, the raster engine's fastest shape.
void WaveformPlot::drawTrace(QPainter& p, const QRectF& area, const Trace& t) const {
  if (t.samples.empty()) return;
  const double step = t.deltaT > 0 ? t.deltaT : 1.0;
  const double n = double(t.samples.size());
  const size_t first = static_cast<size_t>(std::clamp(std::floor(t0_ / step), 0.0, n));
  const size_t last = static_cast<size_t>(std::clamp(std::ceil(t1_ / step) + 1, 0.0, n));
  const size_t columns = static_cast<size_t>(std::max(1.0, area.width()));
  const std::vector<ColumnExtent> extents = Decimate(t.samples, first, last, columns);
  auto x = [&](size_t i) { return area.left() + (i * step - t0_) / (t1_ - t0_) * area.width(); };
  auto y = [&](double v) { return area.bottom() - (v - v0_) / (v1_ - v0_) * area.height(); };
  const size_t index = size_t(&t - data_.traces.data());
  const QColor colour = kTraceColours[index % std::size(kTraceColours)];
  if (last - first <= columns) {
    QPolygonF line;
    line.reserve(int(extents.size()));
    for (size_t k = 0; k < extents.size(); ++k)
      line << QPointF(x(ColumnStart(first, last, columns, k)), y(extents[k].min));
    p.setPen(QPen(colour, 1));
    p.drawPolyline(line);
    return;
  }
  std::vector<QRect> spans;
  spans.reserve(extents.size());
  for (size_t k = 0; k < extents.size(); ++k) {
    double lo = extents[k].min, hi = extents[k].max;
    if (k + 1 < extents.size()) {
      lo = std::min(lo, extents[k + 1].max);
      hi = std::max(hi, extents[k + 1].min);
    }
    const double top = std::clamp(y(hi), area.top() - 1, area.bottom() + 1);
    const double bottom = std::clamp(y(lo), area.top() - 1, area.bottom() + 1);
    const int column = static_cast<int>(std::floor(x(ColumnStart(first, last, columns, k))));
    const int from = static_cast<int>(std::floor(top));
    spans.emplace_back(column, from, 1,
                       std::max(1, static_cast<int>(std::ceil(bottom)) - from + 1));
  }
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawRects(spans.data(), static_cast<int>(spans.size()));
  p.restore();
}

void WaveformPlot::wheelEvent(QWheelEvent* event) {
  const double factor = std::pow(0.8, event->angleDelta().y() / 120.0);
  const QRectF a = plotArea(size());
  if (event->modifiers() & Qt::ControlModifier) {
    const double at = v1_ - (event->position().y() - a.top()) / a.height() * (v1_ - v0_);
    setView(t0_, t1_, at - (at - v0_) * factor, at + (v1_ - at) * factor);
  } else {
    const double at = timeAt(event->position().x(), size());
    setView(at - (at - t0_) * factor, at + (t1_ - at) * factor, v0_, v1_);
  }
}

void WaveformPlot::mousePressEvent(QMouseEvent* event) {
  pressedAt_ = event->position();
  dragged_ = false;
}

void WaveformPlot::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QRectF a = plotArea(size());
  const QPointF d = event->position() - pressedAt_;
  if (!dragged_ && d.manhattanLength() < 3) return;
  dragged_ = true;
  const double dt = d.x() / a.width() * (t1_ - t0_);
  const double dv = d.y() / a.height() * (v1_ - v0_);
  pressedAt_ = event->position();
  setView(t0_ - dt, t1_ - dt, v0_ + dv, v1_ + dv);
}

void WaveformPlot::mouseReleaseEvent(QMouseEvent* event) {
  if (dragged_) return;
  setCursor(event->button() == Qt::RightButton ? 1 : 0, timeAt(event->position().x(), size()));
}

void WaveformPlot::mouseDoubleClickEvent(QMouseEvent*) { fit(); }

}  // namespace kx::wb
