#include "workbench/data/waveform_plot.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "workbench/data/decimate.h"
#include "workbench/data/plot_axis.h"
#include "workbench/data/trace_colours.h"

namespace kx::wb {

namespace {

constexpr double kMargin = 8;
constexpr int kHeaderLines = 4;          // the title and hint, cursor 1, cursor 2, the differences
constexpr double kValueLabels = 64;      // the width of the value axis's labels
constexpr double kLaneGutter = 128;      // a lane's name and unit, then its scale
constexpr double kLaneLabels = 48;       // a lane's scale
constexpr double kLaneScaleFont = 0.75;  // of the plot's font, for a narrow lane's scale
constexpr int kMostTicks = 8;
constexpr double kSwatch = 18;     // a legend entry's line
constexpr double kLegendGap = 12;  // between two legend entries

const QColor kTriggerColour(230, 120, 0);

const char* const kHint =
    "wheel: zoom time · Ctrl+wheel: zoom volts · drag: pan · left/right click: cursor 1/2 · "
    "double-click: fit";

// The extremes of a trace's samples (NaN gaps left out), widened by a twentieth.
std::optional<std::pair<double, double>> Extremes(const SharedSamples& samples) {
  double lo = INFINITY, hi = -INFINITY;
  for (double v : samples) {
    if (std::isnan(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  if (!(lo <= hi)) return std::nullopt;
  return std::pair(lo, hi);
}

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

void WaveformPlot::setLayout(Layout layout) {
  layout_ = layout;
  update();
}

void WaveformPlot::setDecimal(char decimal) {
  decimal_ = decimal;
  update();
}

QColor WaveformPlot::colourOf(const std::string& key) const {
  const auto it = colours_.find(key);
  const int index = it == colours_.end() ? 0 : it->second;
  const std::span<const QColor> colours = TraceColours();
  return colours[size_t(index) % colours.size()];
}

void WaveformPlot::fit() {
  double tBegin = INFINITY, tEnd = -INFINITY;
  std::optional<std::pair<double, double>> all;
  lanes_.clear();
  auto padded = [](std::pair<double, double> r) {
    const double pad = r.second > r.first ? (r.second - r.first) * 0.05 : 1.0;
    return Scale{r.first - pad, r.second + pad};
  };
  for (size_t i = 0; i < data_.traces.size(); ++i) {
    const Trace& t = data_.traces[i];
    std::optional<std::pair<double, double>> own = Extremes(t.samples);
    if (!t.samples.empty()) {
      tBegin = std::min(tBegin, t.time(0));
      tEnd = std::max(tEnd, t.time(t.samples.size() - 1));
    }
    // The trigger lies on the first lane, where the first channel is drawn.
    if (i == 0 && data_.triggerLevel) {
      const double level = *data_.triggerLevel;
      own = own ? std::pair(std::min(own->first, level), std::max(own->second, level))
                : std::pair(level, level);
    }
    lanes_.push_back(own ? padded(*own) : Scale{});
    if (own) {
      all = all ? std::pair(std::min(all->first, own->first), std::max(all->second, own->second))
                : own;
    }
  }
  if (!(tBegin < tEnd)) tBegin = 0, tEnd = 1;
  const Scale shared = all ? padded(*all) : Scale{};
  setView(tBegin, tEnd, shared.lo, shared.hi);
}

void WaveformPlot::setView(double t0, double t1, double v0, double v1) {
  if (!(t1 > t0) || !(v1 > v0)) return;
  t0_ = t0, t1_ = t1, shared_ = {v0, v1};
  update();
}

void WaveformPlot::setCursor(int which, double time) {
  // The mask keeps the index at 0 or 1 whatever is passed.
  cursors_[which & 1] = time;
  update();
}

double WaveformPlot::gutter() const {
  return layout_ == Layout::Lanes ? kLaneGutter : kValueLabels;
}

// The legend's entries flow from left to right and wrap, so that it takes the lines its
// keys need and never runs off the plot.
int WaveformPlot::legendLines(double width) const {
  if (layout_ == Layout::Lanes || data_.traces.empty()) return 0;
  const QFontMetrics fm = fontMetrics();
  int lines = 1;
  double x = 0;
  for (const Trace& t : data_.traces) {
    const double w =
        kSwatch + 4 + fm.horizontalAdvance(QString::fromStdString(t.name)) + kLegendGap;
    if (x > 0 && x + w > width) ++lines, x = 0;
    x += w;
  }
  return lines;
}

QRectF WaveformPlot::legendRect(const QSize& size) const {
  const double line = fontMetrics().height();
  const double width = size.width() - 2 * kMargin - gutter();
  return QRectF(kMargin + gutter(), kMargin + kHeaderLines * line, width,
                legendLines(width) * line);
}

QStringList WaveformPlot::legend() const {
  QStringList keys;
  if (layout_ == Layout::Overlaid)
    for (const Trace& t : data_.traces) keys << QString::fromStdString(t.name);
  return keys;
}

QRectF WaveformPlot::plotArea(const QSize& size) const {
  const double line = fontMetrics().height();
  const double top = legendRect(size).bottom() + kMargin;
  const double bottom = kMargin + 2 * line;  // tick labels, then the axis's name
  return QRectF(kMargin + gutter(), top, size.width() - 2 * kMargin - gutter(),
                size.height() - top - bottom);
}

QRectF WaveformPlot::laneRect(const QSize& size, size_t i) const {
  const QRectF area = plotArea(size);
  if (layout_ == Layout::Overlaid || data_.traces.empty()) return area;
  const double h = area.height() / double(data_.traces.size());
  return QRectF(area.left(), area.top() + h * double(i), area.width(), h);
}

std::optional<size_t> WaveformPlot::laneAt(const QPointF& at) const {
  if (layout_ == Layout::Overlaid) return std::nullopt;
  for (size_t i = 0; i < data_.traces.size(); ++i)
    if (laneRect(size(), i).contains(at)) return i;
  return std::nullopt;
}

double WaveformPlot::timeAt(double x, const QSize& size) const {
  const QRectF a = plotArea(size);
  // The inverse of xOf. It does not clamp, so a point left of the area gives a time before t0_.
  return t0_ + (x - a.left()) / a.width() * (t1_ - t0_);
}

double WaveformPlot::xOf(double t, const QRectF& area) const {
  return area.left() + (t - t0_) / (t1_ - t0_) * area.width();
}

double WaveformPlot::yOf(double v, const QRectF& rect, const Scale& s) {
  return rect.bottom() - (v - s.lo) / (s.hi - s.lo) * rect.height();
}

QString WaveformPlot::localised(QString s) const {
  return decimal_ == '.' ? s : s.replace('.', QChar(decimal_));
}

QString WaveformPlot::number(double v) const { return localised(QString::number(v, 'g', 6)); }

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

void WaveformPlot::render(QPainter& p, const QSize& size) const {
  p.fillRect(QRect(QPoint(0, 0), size), palette().base());
  drawHeader(p, size);
  drawLegend(p, size);
  const QRectF area = plotArea(size);
  drawTimeAxis(p, area);
  if (layout_ == Layout::Overlaid) drawValueAxis(p, area, shared_, kMostTicks, kValueLabels);
  for (size_t i = 0; i < data_.traces.size(); ++i) {
    const Trace& t = data_.traces[i];
    const QRectF rect = laneRect(size, i);
    const Scale& s = layout_ == Layout::Lanes ? lanes_[i] : shared_;
    if (layout_ == Layout::Lanes) drawLaneName(p, rect, t, s);
    p.save();
    p.setClipRect(rect);
    if (i == 0) drawTrigger(p, rect, s);
    drawTrace(p, rect, s, t);
    p.restore();
  }
  p.save();
  p.setClipRect(area);
  drawCursors(p, area);
  p.restore();
}

void WaveformPlot::drawHeader(QPainter& p, const QSize& size) const {
  const double line = fontMetrics().height();
  const QRectF header(kMargin, kMargin, size.width() - 2 * kMargin, line);
  p.setPen(palette().text().color());
  QFont bold = p.font();
  bold.setBold(true);
  // The title (a failed run's reason included) comes before the hint, which shows only
  // where there is room for both; lines too long for the plot end in an ellipsis.
  const QString title = QString::fromStdString(data_.title);
  p.save();
  p.setFont(bold);
  const QFontMetricsF boldMetrics(bold);
  const double titleWidth = boldMetrics.horizontalAdvance(title);
  p.drawText(header, Qt::AlignLeft | Qt::AlignVCenter,
             boldMetrics.elidedText(title, Qt::ElideRight, header.width()));
  p.restore();
  const QFontMetricsF fm(p.font());
  if (titleWidth + 2 * kLegendGap + fm.horizontalAdvance(kHint) <= header.width()) {
    p.setPen(palette().placeholderText().color());
    p.drawText(header, Qt::AlignRight | Qt::AlignVCenter, kHint);
  }
  p.setPen(palette().text().color());
  QStringList lines = readout().split('\n');
  for (QString& l : lines) l = fm.elidedText(l, Qt::ElideRight, header.width());
  p.drawText(QRectF(kMargin, kMargin + line, header.width(), (kHeaderLines - 1) * line),
             Qt::AlignLeft | Qt::AlignTop, lines.join('\n'));
}

// Grid lines at the time ticks, their labels under the area and the unit under them.
void WaveformPlot::drawTimeAxis(QPainter& p, const QRectF& area) const {
  const double line = fontMetrics().height();
  const AxisUnit tu = TimeUnit(t1_ - t0_);
  const std::vector<double> ts = Ticks(t0_, t1_, kMostTicks);
  for (double t : ts) {
    const double x = xOf(t, area);
    p.setPen(palette().midlight().color());
    p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    p.setPen(palette().text().color());
    p.drawText(QRectF(x - 50, area.bottom() + 2, 100, line), Qt::AlignHCenter | Qt::AlignTop,
               localised(TickLabel(t, ts.size() > 1 ? ts[1] - ts[0] : t1_ - t0_, tu)));
  }
  p.setPen(palette().mid().color());
  p.drawRect(area);
  p.setPen(palette().text().color());
  p.drawText(QRectF(area.left(), area.bottom() + line, area.width(), line),
             Qt::AlignHCenter | Qt::AlignTop, QString("time (%1)").arg(tu.unit));
  if (layout_ == Layout::Overlaid) {
    p.drawText(QRectF(kMargin, area.bottom() + line, kValueLabels, line),
               Qt::AlignLeft | Qt::AlignTop,
               QString("volts (%1)").arg(VoltUnit(shared_.hi - shared_.lo).unit));
  }
}

// Grid lines at the value ticks of a rectangle, their labels in the gutter at its left.
void WaveformPlot::drawValueAxis(QPainter& p, const QRectF& rect, const Scale& s, int most,
                                 double labels) const {
  const double line = fontMetrics().height();
  const AxisUnit vu = VoltUnit(s.hi - s.lo);
  const std::vector<double> vs = Ticks(s.lo, s.hi, most);
  for (double v : vs) {
    const double y = yOf(v, rect, s);
    p.setPen(palette().midlight().color());
    p.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    p.setPen(palette().text().color());
    p.drawText(QRectF(rect.left() - labels - 4, y - line / 2, labels, line),
               Qt::AlignRight | Qt::AlignVCenter,
               localised(TickLabel(v, vs.size() > 1 ? vs[1] - vs[0] : s.hi - s.lo, vu)));
  }
}

// A lane's name and unit in its colour at the gutter's left, its scale beside them: the
// ticks a lane of three lines or more has room for, else the volts at its top and its
// bottom edge.
void WaveformPlot::drawLaneName(QPainter& p, const QRectF& rect, const Trace& t,
                                const Scale& s) const {
  const double line = fontMetrics().height();
  p.setPen(palette().mid().color());
  p.drawLine(QPointF(kMargin, rect.bottom()), rect.bottomRight());
  const AxisUnit vu = VoltUnit(s.hi - s.lo);
  if (rect.height() >= 3 * line) {
    drawValueAxis(p, rect, s, static_cast<int>(rect.height() / (line * 1.5)), kLaneLabels);
  } else {
    // A small font, so that a lane of two of its lines holds both edges' volts.
    p.save();
    QFont small = p.font();
    small.setPointSizeF(small.pointSizeF() * kLaneScaleFont);
    p.setFont(small);
    p.setPen(palette().text().color());
    const QRectF labels(rect.left() - kLaneLabels - 4, rect.top(), kLaneLabels, rect.height());
    auto edge = [&](double v) {
      return localised(QString::number(std::abs(v) < 1e-12 ? 0.0 : v * vu.factor, 'g', 4));
    };
    p.drawText(labels, Qt::AlignRight | Qt::AlignTop, edge(s.hi));
    if (rect.height() >= 2 * QFontMetricsF(small).height())
      p.drawText(labels, Qt::AlignRight | Qt::AlignBottom, edge(s.lo));
    p.restore();
  }
  p.setPen(colourOf(t.name));
  QFont bold = p.font();
  bold.setBold(true);
  p.save();
  p.setFont(bold);
  p.drawText(QRectF(kMargin, rect.center().y() - line / 2, kLaneGutter - kLaneLabels - 8, line),
             Qt::AlignLeft | Qt::AlignVCenter,
             QString("%1 (%2)").arg(QString::fromStdString(t.name), vu.unit));
  p.restore();
}

// The keys in their colours, in the channel list's order, above the plot.
void WaveformPlot::drawLegend(QPainter& p, const QSize& size) const {
  const QRectF box = legendRect(size);
  if (box.height() <= 0) return;
  const QFontMetrics fm = fontMetrics();
  const double line = fm.height();
  double x = box.left(), y = box.top();
  p.save();
  for (const Trace& t : data_.traces) {
    const QString name = QString::fromStdString(t.name);
    const double w = kSwatch + 4 + fm.horizontalAdvance(name) + kLegendGap;
    if (x > box.left() && x + w > box.right()) x = box.left(), y += line;
    p.setPen(QPen(colourOf(t.name), 2));
    p.drawLine(QPointF(x, y + line / 2), QPointF(x + kSwatch, y + line / 2));
    p.setPen(palette().text().color());
    p.drawText(QRectF(x + kSwatch + 4, y, w - kSwatch - 4, line), Qt::AlignLeft | Qt::AlignVCenter,
               name);
    x += w;
  }
  p.restore();
}

void WaveformPlot::drawTrigger(QPainter& p, const QRectF& rect, const Scale& s) const {
  if (!data_.triggerLevel) return;
  const double y = yOf(*data_.triggerLevel, rect, s);
  p.setPen(QPen(kTriggerColour, 1, Qt::DashLine));
  p.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
  p.drawText(QPointF(rect.left() + 4, y - 3),
             QString("trigger %1 V").arg(number(*data_.triggerLevel)));
}

void WaveformPlot::drawCursors(QPainter& p, const QRectF& area) const {
  const double line = fontMetrics().height();
  p.setPen(QPen(palette().text().color(), 1, Qt::DotLine));
  for (int c = 0; c < 2; ++c) {
    if (!cursors_[c]) continue;
    const double x = xOf(*cursors_[c], area);
    p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    p.drawText(QPointF(x + 3, area.top() + line), QString("C%1").arg(c + 1));
  }
}

// Fewer samples than pixel columns: a line through the samples. More: each column's
// extremes as a one-pixel span, stretched to meet the next column's span so that the
// trace stays joined. Spans are filled rectangles, the raster engine's fastest shape.
void WaveformPlot::drawTrace(QPainter& p, const QRectF& rect, const Scale& s,
                             const Trace& t) const {
  if (t.samples.empty()) return;
  const double step = t.step(), origin = t.time(0);
  const double n = double(t.samples.size());
  const size_t first = static_cast<size_t>(std::clamp(std::floor((t0_ - origin) / step), 0.0, n));
  const size_t last = static_cast<size_t>(std::clamp(std::ceil((t1_ - origin) / step) + 1, 0.0, n));
  const size_t columns = static_cast<size_t>(std::max(1.0, rect.width()));
  const std::vector<ColumnExtent> extents = Decimate(t.samples.view(), first, last, columns);
  auto x = [&](size_t i) { return xOf(t.time(i), rect); };
  auto y = [&](double v) { return yOf(v, rect, s); };
  const QColor colour = colourOf(t.name);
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
    const double top = std::clamp(y(hi), rect.top() - 1, rect.bottom() + 1);
    const double bottom = std::clamp(y(lo), rect.top() - 1, rect.bottom() + 1);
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
  if (event->modifiers() & Qt::ControlModifier) {
    const std::optional<size_t> lane = laneAt(event->position());
    if (layout_ == Layout::Lanes && !lane) return;
    Scale& s = lane ? lanes_[*lane] : shared_;
    const QRectF r = laneRect(size(), lane.value_or(0));
    const double at = s.hi - (event->position().y() - r.top()) / r.height() * (s.hi - s.lo);
    s = {at - (at - s.lo) * factor, at + (s.hi - at) * factor};
    update();
  } else {
    const double at = timeAt(event->position().x(), size());
    setView(at - (at - t0_) * factor, at + (t1_ - at) * factor, shared_.lo, shared_.hi);
  }
}

void WaveformPlot::mousePressEvent(QMouseEvent* event) {
  pressedAt_ = event->position();
  dragged_ = false;
  doubleClicked_ = false;
}

// A drag pans time, and overlaid the volts too.
void WaveformPlot::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QRectF a = plotArea(size());
  const QPointF d = event->position() - pressedAt_;
  if (!dragged_ && d.manhattanLength() < 3) return;
  dragged_ = true;
  const double dt = d.x() / a.width() * (t1_ - t0_);
  const double dv =
      layout_ == Layout::Overlaid ? d.y() / a.height() * (shared_.hi - shared_.lo) : 0;
  pressedAt_ = event->position();
  setView(t0_ - dt, t1_ - dt, shared_.lo + dv, shared_.hi + dv);
}

void WaveformPlot::mouseReleaseEvent(QMouseEvent* event) {
  if (std::exchange(doubleClicked_, false) || dragged_) return;
  const int which = event->button() == Qt::RightButton ? 1 : 0;
  beforeClick_ = {which, cursors_[which]};
  setCursor(which, timeAt(event->position().x(), size()));
}

void WaveformPlot::mouseDoubleClickEvent(QMouseEvent*) {
  if (beforeClick_) cursors_[beforeClick_->first] = beforeClick_->second;
  beforeClick_.reset();
  doubleClicked_ = true;  // its release places no cursor either
  fit();
}

}  // namespace kx::wb
