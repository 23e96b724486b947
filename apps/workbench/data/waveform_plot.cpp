/*
 * Draws traces over time and volts and lets the mouse zoom, pan and set two cursors. The view is
 * the range t0_ to t1_ and v0_ to v1_, which setView changes; xOf and yOf map it to pixels, and
 * timeAt maps a pixel back to a time. Setting data, the view or a cursor only stores state and
 * asks for a repaint, and render then draws everything from that state. Both the painting and the
 * mouse handlers take their geometry from plotArea, so a click lands on the time drawn under it.
 */
#include "data/waveform_plot.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>

#include "data/decimate.h"
#include "data/plot_axis.h"

namespace kx::wb {

namespace {

constexpr double kMargin = 8;
constexpr int kHeaderLines = 4;      // the title and hint, cursor 1, cursor 2, the differences
constexpr double kValueLabels = 64;  // the width of the value axis's labels
constexpr int kMostTicks = 8;

const QColor kTraceColours[] = {QColor(0, 90, 200), QColor(200, 40, 40), QColor(0, 140, 60),
                                QColor(160, 80, 0), QColor(120, 0, 160), QColor(0, 140, 150),
                                QColor(90, 90, 90), QColor(200, 0, 120)};
const QColor kTriggerColour(230, 120, 0);

const char* const kHint =
    "wheel: zoom time · Ctrl+wheel: zoom volts · drag: pan · left/right click: cursor 1/2 · "
    "double-click: fit";

}  // namespace

WaveformPlot::WaveformPlot(QWidget* parent) : QWidget(parent) {
  setMinimumSize(320, 200);
  // With tracking off, move events arrive only while a button is held.
  setMouseTracking(false);
  setToolTip(kHint);
}

void WaveformPlot::setData(PlotData data) {
  data_ = std::move(data);
  // emplace leaves a known key alone, so a channel keeps its colour from one run to the next. Keys
  // A and B get 0 and 1; later data with B and C leaves B at 1 and gives C 2.
  for (const Trace& t : data_.traces) colours_.emplace(t.name, int(colours_.size()));
  cursors_[0].reset();
  cursors_[1].reset();
  fit();
}

void WaveformPlot::setDecimal(char decimal) {
  decimal_ = decimal;
  update();
}

QColor WaveformPlot::colourOf(const std::string& key) const {
  const auto it = colours_.find(key);
  const int index = it == colours_.end() ? 0 : it->second;
  // The palette has eight colours, so the ninth key shares the first one's. An unknown key gets
  // the first colour.
  return kTraceColours[size_t(index) % std::size(kTraceColours)];
}

void WaveformPlot::fit() {
  // The limits start out reversed and stay so when no sample is found, which the checks after the
  // loop rely on.
  double tBegin = INFINITY, tEnd = -INFINITY, lo = INFINITY, hi = -INFINITY;
  for (const Trace& t : data_.traces) {
    if (t.samples.empty()) continue;
    tBegin = std::min(tBegin, t.time(0));
    tEnd = std::max(tEnd, t.time(t.samples.size() - 1));
    for (double v : t.samples) {
      if (std::isnan(v)) continue;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  // The trigger level widens the range so that its line shows even when no sample reaches it.
  if (data_.triggerLevel) {
    lo = std::min(lo, *data_.triggerLevel);
    hi = std::max(hi, *data_.triggerLevel);
  }
  // Without any value the view is -1 to 1 V; without two different instants, as with a single
  // sample, it is 0 to 1 s.
  if (!(lo <= hi)) lo = -1, hi = 1;
  if (!(tBegin < tEnd)) tBegin = 0, tEnd = 1;
  // Values from 0 to 10 are shown from -0.5 to 10.5. A flat trace at 2 V has no height to take a
  // share of, so it gets 1 V on each side.
  const double pad = hi > lo ? (hi - lo) * 0.05 : 1.0;
  setView(tBegin, tEnd, lo - pad, hi + pad);
}

void WaveformPlot::setView(double t0, double t1, double v0, double v1) {
  // An empty or reversed range, or one with a NaN limit, leaves the old view in place. xOf and yOf
  // divide by these spans, so they must stay above zero.
  if (!(t1 > t0) || !(v1 > v0)) return;
  t0_ = t0, t1_ = t1, v0_ = v0, v1_ = v1;
  update();
}

void WaveformPlot::setCursor(int which, double time) {
  // The mask keeps the index at 0 or 1 whatever is passed.
  cursors_[which & 1] = time;
  update();
}

QRectF WaveformPlot::plotArea(const QSize& size) const {
  // With a 16 pixel font the top takes 8 + 64 + 8 = 80 pixels and the bottom 8 + 32 = 40, so a
  // widget 400 high leaves 280 for the traces.
  const double line = fontMetrics().height();
  const double top = kMargin + kHeaderLines * line + kMargin;
  const double bottom = kMargin + 2 * line;  // tick labels, then the axis's name
  return QRectF(kMargin + kValueLabels, top, size.width() - 2 * kMargin - kValueLabels,
                size.height() - top - bottom);
}

double WaveformPlot::timeAt(double x, const QSize& size) const {
  const QRectF a = plotArea(size);
  // The inverse of xOf. It does not clamp, so a point left of the area gives a time before t0_.
  return t0_ + (x - a.left()) / a.width() * (t1_ - t0_);
}

double WaveformPlot::xOf(double t, const QRectF& area) const {
  return area.left() + (t - t0_) / (t1_ - t0_) * area.width();
}

double WaveformPlot::yOf(double v, const QRectF& area) const {
  // Pixel rows grow downwards and volts upwards, so the height is measured from the bottom edge.
  return area.bottom() - (v - v0_) / (v1_ - v0_) * area.height();
}

QString WaveformPlot::number(double v) const {
  QString s = QString::number(v, 'g', 6);
  if (decimal_ != '.') s.replace('.', QChar(decimal_));
  return s;
}

std::optional<double> WaveformPlot::valueAt(const Trace& t, double time) const {
  // nearest needs at least one sample, so an empty trace is answered first.
  if (t.samples.empty()) return std::nullopt;
  // The reading is that of the nearest real sample, not interpolated; when that sample is a gap
  // there is no value and the readout shows a dash.
  const double v = t.samples[t.nearest(time)];
  return std::isnan(v) ? std::nullopt : std::optional(v);
}

QString WaveformPlot::readout() const {
  QStringList lines;
  // Joins one "key: text" entry per trace; the cursor lines and the difference line pass in what
  // to print for each.
  auto values = [&](const std::function<QString(const Trace&)>& of) {
    QStringList parts;
    for (const Trace& t : data_.traces) parts << QString::fromStdString(t.name) + ": " + of(t);
    return parts.join("  ");
  };
  for (int c = 0; c < 2; ++c) {
    if (!cursors_[c]) continue;
    const double at = *cursors_[c];
    lines << QString("C%1 t=%2 s   ").arg(c + 1).arg(number(at)) + values([&](const Trace& t) {
               const std::optional<double> v = valueAt(t, at);
               return v ? number(*v) + " V" : QString("-");
             });
  }
  if (cursors_[0] && cursors_[1]) {
    // The difference is signed, cursor 2 minus cursor 1, but the frequency uses its size: cursors
    // at 0.010 and 0.002 s give -0.008 s and 125 Hz.
    const double dt = *cursors_[1] - *cursors_[0];
    lines << QString("Δt=%1 s 1/Δt=%2 Hz   Δv ")
                     .arg(number(dt))
                     .arg(dt != 0 ? number(1.0 / std::abs(dt)) : "-") +
                 values([&](const Trace& t) {
                   const std::optional<double> a = valueAt(t, *cursors_[0]);
                   const std::optional<double> b = valueAt(t, *cursors_[1]);
                   return a && b ? number(*b - *a) + " V" : QString("-");
                 });
  }
  return lines.join('\n');
}

void WaveformPlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  render(p, size());
}

// Paints from back to front on any painter and at the given size, which need not be the widget's
// own; fonts and colours still come from the widget.
void WaveformPlot::render(QPainter& p, const QSize& size) const {
  p.fillRect(QRect(QPoint(0, 0), size), palette().base());
  const QRectF area = plotArea(size);
  const double line = fontMetrics().height();
  const QRectF header(kMargin, kMargin, size.width() - 2 * kMargin, line);
  p.setPen(palette().text().color());
  QFont bold = p.font();
  bold.setBold(true);
  p.save();
  p.setFont(bold);
  p.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(data_.title));
  p.restore();
  p.setPen(palette().placeholderText().color());
  p.drawText(header, Qt::AlignRight | Qt::AlignVCenter, kHint);
  p.setPen(palette().text().color());
  p.drawText(QRectF(kMargin, kMargin + line, header.width(), (kHeaderLines - 1) * line),
             Qt::AlignLeft | Qt::AlignTop, readout());
  drawAxes(p, area);
  p.save();
  // The clip keeps the trigger line, traces and cursors off the labels when the view is zoomed in.
  // It is lifted again before the legend is drawn.
  p.setClipRect(area);
  drawTrigger(p, area);
  for (const Trace& t : data_.traces) drawTrace(p, area, t);
  p.setPen(QPen(palette().text().color(), 1, Qt::DotLine));
  for (int c = 0; c < 2; ++c) {
    if (!cursors_[c]) continue;
    const double x = xOf(*cursors_[c], area);
    p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    p.drawText(QPointF(x + 3, area.top() + line), QString("C%1").arg(c + 1));
  }
  p.restore();
  drawLegend(p, area);
}

// Grid lines at the ticks of both axes, their labels outside the area, and each axis's
// unit under the labels of the time axis, the value axis's at its left.
void WaveformPlot::drawAxes(QPainter& p, const QRectF& area) const {
  const double line = fontMetrics().height();
  const AxisUnit tu = TimeUnit(t1_ - t0_), vu = VoltUnit(v1_ - v0_);
  const std::vector<double> ts = Ticks(t0_, t1_, kMostTicks);
  const std::vector<double> vs = Ticks(v0_, v1_, kMostTicks);
  const QColor grid = palette().midlight().color();
  const QColor text = palette().text().color();
  auto localised = [&](QString s) { return decimal_ == '.' ? s : s.replace('.', QChar(decimal_)); };
  for (double t : ts) {
    const double x = xOf(t, area);
    p.setPen(grid);
    p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    p.setPen(text);
    // The label's precision follows the distance between the first two ticks; a lone tick has no
    // neighbour, so the whole span stands in for it.
    p.drawText(QRectF(x - 50, area.bottom() + 2, 100, line), Qt::AlignHCenter | Qt::AlignTop,
               localised(TickLabel(t, ts.size() > 1 ? ts[1] - ts[0] : t1_ - t0_, tu)));
  }
  for (double v : vs) {
    const double y = yOf(v, area);
    p.setPen(grid);
    p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    p.setPen(text);
    p.drawText(QRectF(kMargin, y - line / 2, kValueLabels - 4, line),
               Qt::AlignRight | Qt::AlignVCenter,
               localised(TickLabel(v, vs.size() > 1 ? vs[1] - vs[0] : v1_ - v0_, vu)));
  }
  p.setPen(palette().mid().color());
  p.drawRect(area);
  p.setPen(text);
  p.drawText(QRectF(area.left(), area.bottom() + line, area.width(), line),
             Qt::AlignHCenter | Qt::AlignTop, QString("time (%1)").arg(tu.unit));
  p.drawText(QRectF(kMargin, area.bottom() + line, kValueLabels, line),
             Qt::AlignLeft | Qt::AlignTop, QString("volts (%1)").arg(vu.unit));
}

// The keys in their colours, in a box at the area's top right.
void WaveformPlot::drawLegend(QPainter& p, const QRectF& area) const {
  if (data_.traces.empty()) return;
  const QFontMetrics fm = fontMetrics();
  const double line = fm.height();
  double widest = 0;
  for (const Trace& t : data_.traces)
    widest = std::max<double>(widest, fm.horizontalAdvance(QString::fromStdString(t.name)));
  const double swatch = 18;
  const QRectF box(area.right() - widest - swatch - 14, area.top() + 4, widest + swatch + 10,
                   line * double(data_.traces.size()) + 4);
  p.save();
  p.setPen(palette().mid().color());
  QColor fill = palette().base().color();
  // Slightly transparent, so a trace running behind the legend can still be made out.
  fill.setAlpha(220);
  p.setBrush(fill);
  p.drawRect(box);
  for (size_t i = 0; i < data_.traces.size(); ++i) {
    const Trace& t = data_.traces[i];
    const double y = box.top() + 2 + line * double(i);
    p.setPen(QPen(colourOf(t.name), 2));
    p.drawLine(QPointF(box.left() + 4, y + line / 2), QPointF(box.left() + swatch, y + line / 2));
    p.setPen(palette().text().color());
    p.drawText(QRectF(box.left() + swatch + 4, y, widest + 4, line),
               Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(t.name));
  }
  p.restore();
}

void WaveformPlot::drawTrigger(QPainter& p, const QRectF& area) const {
  if (!data_.triggerLevel) return;
  const double y = yOf(*data_.triggerLevel, area);
  p.setPen(QPen(kTriggerColour, 1, Qt::DashLine));
  p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
  p.drawText(QPointF(area.left() + 4, y - 3),
             QString("trigger %1 V").arg(number(*data_.triggerLevel)));
}

// Fewer samples than pixel columns: a line through the samples. More: each column's
// extremes as a one-pixel span, stretched to meet the next column's span so that the
// trace stays joined. Spans are filled rectangles, the raster engine's fastest shape.
void WaveformPlot::drawTrace(QPainter& p, const QRectF& area, const Trace& t) const {
  if (t.samples.empty()) return;
  const double step = t.step(), origin = t.time(0);
  const double n = double(t.samples.size());
  // The sample range reaches just past both edges, so the line runs on to the border. With samples
  // 0.001 s apart from 0 and a view of 0.0025 to 0.0061 s, first is 2 and last is 8, which is
  // exclusive. Clamping to 0 and n comes before the cast and covers a trace wholly out of view.
  const size_t first = static_cast<size_t>(std::clamp(std::floor((t0_ - origin) / step), 0.0, n));
  const size_t last = static_cast<size_t>(std::clamp(std::ceil((t1_ - origin) / step) + 1, 0.0, n));
  const size_t columns = static_cast<size_t>(std::max(1.0, area.width()));
  const std::vector<ColumnExtent> extents = Decimate(t.samples, first, last, columns);
  auto x = [&](size_t i) { return xOf(t.time(i), area); };
  auto y = [&](double v) { return yOf(v, area); };
  const QColor colour = colourOf(t.name);
  // Here each column holds one sample, so its min is the sample itself. An empty range also ends
  // here: there are no extents, so ColumnStart, which would divide by zero, is not called.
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
    // A column of 1 to 2 V followed by one of 4 to 5 V is stretched to 1 to 4 V, so the two meet.
    // Spans that already overlap stay as they are, and the last column has no neighbour to reach.
    if (k + 1 < extents.size()) {
      lo = std::min(lo, extents[k + 1].max);
      hi = std::max(hi, extents[k + 1].min);
    }
    // Far zoomed in, a value can map to a row beyond the range of int. Limiting it to one pixel
    // outside the area keeps the casts valid, and the clip hides the excess.
    const double top = std::clamp(y(hi), area.top() - 1, area.bottom() + 1);
    const double bottom = std::clamp(y(lo), area.top() - 1, area.bottom() + 1);
    const int column = static_cast<int>(std::floor(x(ColumnStart(first, last, columns, k))));
    const int from = static_cast<int>(std::floor(top));
    // The height is at least one pixel, so a flat stretch still shows.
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
  // One notch of a common wheel is 120 units: turning up scales the span by 0.8 and zooms in,
  // turning down by 1.25.
  const double factor = std::pow(0.8, event->angleDelta().y() / 120.0);
  const QRectF a = plotArea(size());
  if (event->modifiers() & Qt::ControlModifier) {
    // The value under the pointer keeps its place because both sides shrink by the same factor: a
    // view of 0 to 10 V with the pointer at 4 V becomes 0.8 to 8.8 V after one notch.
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
  // Movement under 3 pixels still counts as a click, so a slightly unsteady hand can set a cursor.
  // Once a drag has begun, smaller moves count too.
  if (!dragged_ && d.manhattanLength() < 3) return;
  dragged_ = true;
  const double dt = d.x() / a.width() * (t1_ - t0_);
  const double dv = d.y() / a.height() * (v1_ - v0_);
  // The start point moves along, because setView already takes in this move; the next event must
  // add only its own distance.
  pressedAt_ = event->position();
  // The content follows the pointer: dragging right shows earlier times, and dragging down shows
  // higher volts. In an area 500 pixels wide showing 10 s, 100 pixels to the right moves the view
  // 2 s earlier.
  setView(t0_ - dt, t1_ - dt, v0_ + dv, v1_ + dv);
}

void WaveformPlot::mouseReleaseEvent(QMouseEvent* event) {
  // The release that ends a drag must not set a cursor.
  if (dragged_) return;
  setCursor(event->button() == Qt::RightButton ? 1 : 0, timeAt(event->position().x(), size()));
}

// fit resets the view only and leaves the cursors where they are. Qt sends this event in place of
// the second press, so mousePressEvent does not run for it.
void WaveformPlot::mouseDoubleClickEvent(QMouseEvent*) { fit(); }

}  // namespace kx::wb
