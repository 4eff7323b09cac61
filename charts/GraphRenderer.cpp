/*
 * Draws a chart from its stored properties and finds the point or slice under a position.
 * RenderGraph computes one GraphLayout, with the axis ranges, the plot rectangle and the device
 * scale, and passes it to the drawing helpers, which map values through it. The helpers leave
 * their pen, font and brush set, and RenderGraph's save and restore put the painter back.
 * PieSliceAt needs the layout of the same store and area as was drawn, or its circle will not
 * match the picture. No state is kept between calls.
 */
#include "charts/GraphRenderer.h"

#include "model/ChartMath.h"
#include "model/ChartText.h"
#include "platform/Codec.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tickora {

namespace {

using GI = GraphInt;
using GD = GraphDouble;
using GS = GraphString;

// Properties with one index keep it in the second position, with 0 as the first; Dbl1 does the
// same.
int Int1(const CGraphStore& s, GI p, int i)
{
    return s.GetInt(p, 0, i);
}
double Dbl1(const CGraphStore& s, GD p, int i)
{
    return s.GetDouble(p, 0, i);
}

// A usable axis range: finite, low below high; anything else is 0 to 1.
void SaneRange(double& lo, double& hi)
{
    // The negated comparison also catches equal ends. A finite low end is kept: 5 and 5 become 5
    // to 6, while NaN and 10 become 0 to 1.
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo)) {
        lo = std::isfinite(lo) ? lo : 0;
        hi = lo + 1;
    }
}

QFont LabelFont()
{
    QFont f;
    f.setPointSizeF(8);
    return f;
}

QFont TitleFont()
{
    QFont f;
    f.setPointSizeF(10);
    f.setBold(true);
    return f;
}

int TickCount(int n)
{
    // Zero or less means 5 ticks. The result is at least 1 because the callers divide by it, and
    // the upper bound limits the number of labels built.
    return std::clamp(n > 0 ? n : 5, 1, 1000);
}

// Gives one label more than there are ticks, from the bottom up: 0 to 10 with 5 ticks gives the
// values 0, 2, 4, 6, 8 and 10. ComputeGraphLayout calls it for the left margin too, so yMin and
// yMax must be set in the layout before.
std::vector<std::string> YLabels(const CGraphStore& s, const GraphLayout& l)
{
    std::string format = s.GetString(GS::LabelYFormat, 0, 0);
    if (format.empty())
        format = "0.00";
    const int ticks = TickCount(Int1(s, GI::YAxisTicks, 0));
    std::vector<std::string> labels;
    for (int k = 0; k <= ticks; ++k)
        labels.push_back(FormatValueLabel(l.yMin + (l.yMax - l.yMin) * k / ticks, format));
    return labels;
}

// Asked by the layout, the axis drawing and RenderGraph alike, so the room on the right, the
// labels and the bars appear together or not at all.
bool HasVolumeAxis(const CGraphStore& s, GraphShape shape)
{
    return shape == GraphShape::HighLowClose && s.GetInt(GI::OverlayGraph) == 2;
}

std::vector<std::string> XLabels(const CGraphStore& s, int ticks, const GraphLayout& l)
{
    const int type = s.GetInt(GI::LabelXType);
    // These two types build the labels from a start and an increment text; other types spread the
    // x range evenly and show whole numbers.
    if (type == 1 || type == 2)
        return MakeXLabels(type, s.GetString(GS::LabelXDateStart), s.GetString(GS::LabelXDateInc),
                           s.GetString(GS::LabelXFormat), ticks + 1);
    std::vector<std::string> labels;
    for (int k = 0; k <= ticks; ++k)
        labels.push_back(FormatValueLabel(l.xMin + (l.xMax - l.xMin) * k / ticks, "0"));
    return labels;
}

QString Text(const std::string& s)
{
    return FromAnsi(s);
}

// One device pixel at screen resolution is a cosmetic pen, which the raster engine draws
// without stroking; thicker pens (printers) are scaled with the device.
QPen Pen(const QColor& c, double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(c, width <= 1.0 ? 0.0 : width, style, Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

// Points of one set bucketed by pixel column when there are more points than columns.
struct Column {
    long long index = 0;  // the pixel column
    double x = 0;
    // The infinities make the first std::max and std::min take the point's own high and low.
    double hi = -HUGE_VAL, lo = HUGE_VAL, close = kMissing, volume = 0;
};

// Gathers points that fall in the same pixel column. It compares a point with the last column
// alone, so the x values must come in ascending order for a column to appear once. It keeps a
// reference to the layout and must not outlive it.
class ColumnBuilder {
public:
    ColumnBuilder(const GraphLayout& l, double columnWidth) : m_l(l), m_w(columnWidth) {}
    template <class Fn>
    void Add(double x, Fn&& fill)
    {
        const double px = m_l.MapX(x);
        // With a width of 2, pixel 7.3 falls in column 3, whose centre x is 7.
        const long long c = static_cast<long long>(std::floor(px / m_w));
        if (m_cols.empty() || c != m_last) {
            m_cols.push_back(Column{});
            m_cols.back().index = c;
            m_cols.back().x = (static_cast<double>(c) + 0.5) * m_w;
            m_last = c;
        }
        // Runs for new and existing columns alike, so fill must merge into what is there and not
        // overwrite it blindly.
        fill(m_cols.back());
    }
    std::vector<Column>& Columns() { return m_cols; }

private:
    const GraphLayout& m_l;
    double m_w;
    long long m_last = 0;
    std::vector<Column> m_cols;
};

// Dense columns as one-pixel opaque rectangles: the raster engine fills those far faster
// than it strokes lines or rasterises one long polygon. top and bottom give each extent.
// Columns are w device pixels wide: one pixel on the screen, 1/96 inch on a printer.
template <class Top, class Bottom>
void FillColumns(QPainter& p, const std::vector<Column>& cols, double w, const QColor& c, Top top,
                 Bottom bottom)
{
    const bool bPixels = w == 1.0;  // whole pixels take the painter's fastest path
    for (const Column& col : cols) {
        const double y0 = std::floor(top(col));
        const double y1 = std::floor(bottom(col));
        // Both end pixels are included: 10.7 to 14.2 fills rows 10 to 14, five in all. A flat
        // column still gets one row.
        const double h = std::max(1.0, y1 - y0 + 1);
        if (bPixels)
            p.fillRect(
                QRect(static_cast<int>(col.index), static_cast<int>(y0), 1, static_cast<int>(h)),
                c);
        else
            p.fillRect(QRectF(static_cast<double>(col.index) * w, y0, w, h), c);
    }
}

// Pixel spacing of consecutive points, and whether the series must be drawn per column.
double PointSpacing(const GraphLayout& l, int n)
{
    // This is the width of one x unit, so it is the distance between points when they lie one unit
    // apart: a plot 600 wide over 0 to 300 gives 2. A range shorter than 1 counts as 1.
    return n > 0 ? l.plot.width() / std::max(1.0, (l.xMax - l.xMin)) : 0;
}

void DrawGridAndAxes(const CGraphStore& s, QPainter& p, const GraphLayout& l)
{
    const double sc = l.scale;
    // Used as bits: 1 draws the horizontal lines and 2 the vertical ones, so 3 draws both.
    const int grid = s.GetInt(GI::GridStyle);
    const Qt::PenStyle gridStyle = s.GetInt(GI::GridLineStyle) == 2 ? Qt::DotLine : Qt::SolidLine;
    const int yTicks = TickCount(Int1(s, GI::YAxisTicks, 0));
    const int xTicks = TickCount(s.GetInt(GI::XAxisTicks));
    p.setFont(LabelFont());
    const QFontMetricsF fm(p.font(), p.device());
    const QColor text(32, 32, 32);

    // Value labels, dropped where they would overlap (every n-th kept).
    const std::vector<std::string> ys = YLabels(s, l);
    const double rowH = l.plot.height() / yTicks;
    // With rows 10 high and a font height of 14, 16.8 / 10 rounds up to 2 and every second label
    // is kept.
    const int yEvery = std::max(1, static_cast<int>(std::ceil(fm.height() * 1.2 / rowH)));
    for (int k = 0; k <= yTicks; ++k) {
        const double y = std::round(l.plot.bottom() - rowH * k);
        // The first and last positions are left to the frame drawn at the end. The test stands
        // before the label check, so rows without a label still get their line.
        if ((grid & 1) && k > 0 && k < yTicks) {
            p.setPen(Pen(QColor(176, 176, 176), sc, gridStyle));
            p.drawLine(QPointF(l.plot.left(), y), QPointF(l.plot.right(), y));
        }
        if (k % yEvery)
            continue;
        p.setPen(text);
        const QString t = Text(ys[k]);
        // Right-aligned against the axis; half the ascent lowers the baseline so that the text is
        // centred on its tick.
        p.drawText(
            QPointF(l.plot.left() - 6 * sc - fm.horizontalAdvance(t), y + fm.ascent() / 2 - 1), t);
    }

    // Date, time or number labels under the axis.
    const std::vector<std::string> xs = XLabels(s, xTicks, l);
    double widest = 0;
    for (const std::string& t : xs)
        widest = std::max(widest, fm.horizontalAdvance(Text(t)));
    const double colW = l.plot.width() / xTicks;
    // The widest label plus a gap sets the step for all of them: a width of 52 and a gap of 8 over
    // ticks 25 apart gives 2.4, so every third tick is labelled.
    const int xEvery = std::max(1, static_cast<int>(std::ceil((widest + 8 * sc) / colW)));
    // Ticks where they stay apart; grid lines only at the labelled ticks, so a long range
    // gets a readable grid rather than a grey wash.
    const bool bAllTicks = colW >= 4 * sc;
    for (int k = 0; k <= xTicks; ++k) {
        const double x = std::round(l.plot.left() + colW * k);
        const bool bLabelled = k % xEvery == 0;
        if ((grid & 2) && k > 0 && k < xTicks && bLabelled) {
            p.setPen(Pen(QColor(176, 176, 176), sc, gridStyle));
            p.drawLine(QPointF(x, l.plot.top()), QPointF(x, l.plot.bottom()));
        }
        if (bAllTicks || bLabelled) {
            p.setPen(Pen(QColor(96, 96, 96), sc));
            p.drawLine(QPointF(x, l.plot.bottom()), QPointF(x, l.plot.bottom() + 3 * sc));
        }
        // The second test guards the index, since the label list may be shorter than the number of
        // ticks.
        if (!bLabelled || k >= static_cast<int>(xs.size()))
            continue;
        const QString t = Text(xs[k]);
        const double w = fm.horizontalAdvance(t);
        double left = x - w / 2;
        // Labels at the ends of the axis are moved inwards, so they are not cut at the edge of the
        // area.
        left = std::clamp(left, l.area.left() + 2 * sc, l.area.right() - w - 2 * sc);
        p.setPen(text);
        p.drawText(QPointF(left, l.plot.bottom() + 4 * sc + fm.ascent()), t);
    }

    if (HasVolumeAxis(s, l.shape)) {
        p.setPen(text);
        const QString v0 = Text(s.GetString(GS::YLabelText, 1, 0));
        const QString v1 = Text(s.GetString(GS::YLabelText, 1, 1));
        p.drawText(QPointF(l.plot.right() + 6 * sc, l.plot.bottom() + fm.ascent() / 2 - 1), v0);
        // The upper label belongs to a fifth of the second axis: with y2Max 5000 it stands at the
        // height of 1000. It is dropped when it would run into the lower one.
        const double vmaxY = l.MapY2(l.y2Max / 5);
        if (l.plot.bottom() - vmaxY > fm.height())
            p.drawText(QPointF(l.plot.right() + 6 * sc, vmaxY + fm.ascent() / 2 - 1), v1);
    }
    // Drawn last, so the frame covers the ends of the grid lines and ticks.
    p.setPen(Pen(QColor(96, 96, 96), sc));
    p.setBrush(Qt::NoBrush);
    p.drawRect(l.plot);
}

void DrawVolume(const CGraphStore& s, QPainter& p, const GraphLayout& l)
{
    const std::vector<double>& xs = s.Set(GD::XPosData, 0);
    const std::vector<double>& vs = s.Set(GD::OverlayData, 0);
    // The shortest of the stored count and the arrays sets the limit, so the loops index both
    // arrays within bounds.
    const int n = std::min<int>(s.GetInt(GI::NumPoints), std::min(xs.size(), vs.size()));
    if (n <= 0)
        return;
    const double spacing = PointSpacing(l, n);
    const double colW = std::max(1.0, l.scale);
    // Bars take 60 percent of the spacing, 6 of 10 pixels for example, but at least one column.
    const double barW = std::max(colW, spacing * 0.6);
    // The column width is the bar width, so points that share a bar's width become one bar with
    // the highest of their volumes.
    ColumnBuilder cols(l, barW);
    for (int i = 0; i < n; ++i)
        if (!std::isnan(xs[i]) && !std::isnan(vs[i]))
            cols.Add(xs[i], [&](Column& c) { c.volume = std::max(c.volume, vs[i]); });
    // A light shade of the overlay colour, mixed with the background here rather than blended
    // by the painter: opaque fills are many times cheaper than translucent ones.
    const QColor ink = GraphColor(s.GetInt(GI::OverlayColor));
    const QColor back = GraphColor(Int1(s, GI::Background, 0));
    // Three parts ink and seven parts background: a channel of 0 on a white background becomes 255
    // * 7 / 10 = 178.
    const QColor c((ink.red() * 3 + back.red() * 7) / 10, (ink.green() * 3 + back.green() * 7) / 10,
                   (ink.blue() * 3 + back.blue() * 7) / 10);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const double base = l.MapY2(0);
    // At this width the bars are single columns and go through the faster fill.
    if (barW <= colW) {
        FillColumns(
            p, cols.Columns(), colW, c, [&](const Column& col) { return l.MapY2(col.volume); },
            [&](const Column&) { return base; });
        return;
    }
    for (const Column& col : cols.Columns()) {
        const double top = l.MapY2(col.volume);
        // Bars are centred on their column and not on the exact point: with a bar width of 6, a
        // point at pixel 20 is in column 3, centred at 21, and fills 18 to 24. toAlignedRect
        // widens the result to whole pixels.
        p.fillRect(QRectF(col.x - barW / 2, top, barW, base - top).toAlignedRect(), c);
    }
}

void DrawHighLowClose(const CGraphStore& s, QPainter& p, const GraphLayout& l)
{
    const std::vector<double>& xs = s.Set(GD::XPosData, 0);
    const std::vector<double>& hs = s.Set(GD::GraphData, 0);
    const std::vector<double>& ls = s.Set(GD::GraphData, 1);
    const std::vector<double>& cs = s.Set(GD::GraphData, 2);
    const int n = std::min<int>({s.GetInt(GI::NumPoints), static_cast<int>(xs.size()),
                                 static_cast<int>(hs.size()), static_cast<int>(ls.size()),
                                 static_cast<int>(cs.size())});
    if (n <= 0)
        return;
    const double sc = l.scale;
    const double spacing = PointSpacing(l, n);
    // The close tick takes 40 percent of the spacing within 1 to 6 scaled pixels: spacing 5 gives
    // 2, while spacing 20 would give 8 and is cut to 6.
    const double tick = std::clamp(spacing * 0.4, sc, 6 * sc);
    QVector<QLineF> lines;
    // Two lines per point; the cap just bounds the memory taken in advance, and the list can still
    // grow beyond it.
    lines.reserve(static_cast<qsizetype>(std::min(n, 8192)) * 2);
    auto bar = [&](double px, double hi, double lo, double close) {
        // The half moves the line to the middle of a pixel, so it does not fall between two
        // columns.
        px = std::floor(px) + 0.5;
        lines.append(QLineF(px, l.MapY(hi), px, l.MapY(lo)));
        const double y = std::floor(l.MapY(close)) + 0.5;
        lines.append(QLineF(px, y, px + tick, y));
    };
    const double colW = std::max(1.0, sc);
    // Below two columns per point there is no room for a bar with its tick, so points are merged
    // by column instead.
    if (spacing >= 2 * colW) {
        for (int i = 0; i < n; ++i)
            if (!std::isnan(xs[i]) && !std::isnan(cs[i]))
                bar(l.MapX(xs[i]), hs[i], ls[i], cs[i]);
    } else {
        ColumnBuilder cols(l, colW);
        for (int i = 0; i < n; ++i)
            if (!std::isnan(xs[i]) && !std::isnan(cs[i]))
                cols.Add(xs[i], [&](Column& c) {
                    // The merged bar reaches from the highest high to the lowest low of its
                    // points.
                    c.hi = std::max(c.hi, hs[i]);
                    c.lo = std::min(c.lo, ls[i]);
                    c.close = cs[i];
                });
        // Every pixel column holds a bar: the bars make one shape, in which a close tick of
        // a pixel could not be seen anyway.
        FillColumns(
            p, cols.Columns(), colW, GraphColor(1), [&](const Column& c) { return l.MapY(c.hi); },
            [&](const Column& c) { return l.MapY(c.lo); });
        return;
    }
    p.setPen(Pen(GraphColor(1), sc));
    p.drawLines(lines);
}

// A polyline of one set, broken where a point is missing; per pixel column when dense.
void DrawCurve(QPainter& p, const GraphLayout& l, const std::vector<double>& xs,
               const std::vector<double>& ys, int n, const QPen& pen)
{
    QPainterPath path;
    bool bOpen = false;
    double lastCol = -1e300;
    const double colW = std::max(1.0, l.scale);
    // Dense means more points than pixel columns; from then on a column keeps its first point.
    const bool bDense = n > l.plot.width() / colW;
    for (int i = 0; i < n; ++i) {
        if (std::isnan(xs[i]) || std::isnan(ys[i])) {
            // The next valid point starts a new piece with moveTo, which leaves the gap open.
            bOpen = false;
            continue;
        }
        const QPointF pt(l.MapX(xs[i]), l.MapY(ys[i]));
        // A point in the column just drawn adds nothing visible. The first point after a gap is
        // exempt, so the new piece begins where it should, and so is the last point of the series,
        // so the curve ends at its latest value.
        if (bDense && bOpen && std::floor(pt.x() / colW) == lastCol && i + 1 < n)
            continue;
        lastCol = std::floor(pt.x() / colW);
        if (bOpen)
            path.lineTo(pt);
        else
            path.moveTo(pt);
        bOpen = true;
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // Switched off again for what is drawn next, because the limit lines are placed on whole
    // pixels and should stay sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
}

void DrawLimitLines(const CGraphStore& s, QPainter& p, const GraphLayout& l)
{
    // Only the value 3 draws, and it draws both lines; any other setting draws neither.
    if (s.GetInt(GI::LimitLines) != 3)
        return;
    const double sc = l.scale;
    const Qt::PenStyle style = s.GetInt(GI::LimitLinePattern) == 1 ? Qt::DashLine : Qt::SolidLine;
    p.setFont(LabelFont());
    const QFontMetricsF fm(p.font(), p.device());
    struct Line {
        double v;
        GS label;
        QColor c;
        bool bAbove;
    } lines[] = {{s.GetDouble(GD::LimitHighValue), GS::LimitHighLabel, GraphColor(2), true},
                 {s.GetDouble(GD::LimitLowValue), GS::LimitLowLabel, GraphColor(12), false}};
    for (const Line& line : lines) {
        // A limit off the axis is left out instead of being moved to the edge, where it would show
        // a wrong value; one exactly on the end is drawn.
        if (!std::isfinite(line.v) || line.v < l.yMin || line.v > l.yMax)
            continue;
        const double y = std::floor(l.MapY(line.v)) + 0.5;
        p.setPen(Pen(line.c, sc, style));
        p.drawLine(QPointF(l.plot.left(), y), QPointF(l.plot.right(), y));
        const QString t = Text(s.GetString(line.label));
        const double x = l.plot.right() - fm.horizontalAdvance(t) - 4 * sc;
        p.drawText(QPointF(x, line.bAbove ? y - 3 * sc : y + fm.ascent() + 2 * sc), t);
    }
}

void DrawPie(const CGraphStore& s, QPainter& p, const GraphLayout& l)
{
    const std::vector<double>& vs = s.Set(GD::GraphData, 0);
    const int n = std::min<int>(s.GetInt(GI::NumPoints), static_cast<int>(vs.size()));
    if (n <= 0 || l.pie.isEmpty())
        return;
    const std::vector<double> sweeps = PieSweeps(std::span(vs.data(), static_cast<size_t>(n)));
    const double sc = l.scale;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setFont(LabelFont());
    const QFontMetricsF fm(p.font(), p.device());
    double start = 90;  // from twelve o'clock, clockwise
    const QPointF c = l.pie.center();
    const double r = l.pie.width() / 2;
    for (int k = 0; k < n; ++k) {
        // An empty slice gets no label, but k goes on counting, so the later slices keep their own
        // colour and text.
        if (sweeps[k] <= 0)
            continue;
        p.setPen(Pen(Qt::white, sc));
        p.setBrush(PieColor(k));
        // Qt takes sixteenths of a degree and counts counter-clockwise, hence the minus: a first
        // slice of 90 degrees starts at 1440 and sweeps -1440, from twelve o'clock to three.
        p.drawPie(l.pie, static_cast<int>(std::lround(start * 16)),
                  -static_cast<int>(std::lround(sweeps[k] * 16)));
        // The middle of the slice in radians: a first slice of 90 degrees gives 45, pointing to
        // the upper right. The y terms are subtracted because y grows downwards on the device.
        const double mid = (start - sweeps[k] / 2) * std::numbers::pi / 180;
        const QPointF edge(c.x() + r * std::cos(mid), c.y() - r * std::sin(mid));
        const QPointF out(c.x() + (r + 10 * sc) * std::cos(mid),
                          c.y() - (r + 10 * sc) * std::sin(mid));
        p.setPen(Pen(QColor(64, 64, 64), sc));
        p.drawLine(edge, out);
        const QString t = Text(s.GetString(GS::LabelText, 0, k));
        const double w = fm.horizontalAdvance(t);
        // On the right half the text starts at the end of its line, on the left half it ends
        // there, so it stays clear of the pie.
        const bool bRight = std::cos(mid) >= 0;
        p.drawText(QPointF(bRight ? out.x() + 3 * sc : out.x() - w - 3 * sc,
                           out.y() + fm.ascent() / 2 - 1),
                   t);
        start -= sweeps[k];
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

void DrawCentred(QPainter& p, const QRectF& r, const std::string& text, const QColor& c)
{
    QFont f = LabelFont();
    f.setPointSizeF(11);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, Text(text));
}

}  // namespace

QColor GraphColor(int n)
{
    static const QColor kPalette[16] = {
        {0, 0, 0},     {0, 0, 128},     {0, 128, 0},     {0, 128, 128},  {128, 0, 0}, {128, 0, 128},
        {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},    {0, 255, 0}, {0, 255, 255},
        {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255}};
    // The second remainder is for negative numbers, where % gives a negative result: -1 becomes 15
    // and 16 wraps to 0.
    return kPalette[((n % 16) + 16) % 16];
}

QColor PieColor(int k)
{
    static const QColor kSlices[] = {
        {78, 121, 167}, {242, 142, 43},  {225, 87, 89},   {118, 183, 178}, {89, 161, 79},
        {237, 201, 72}, {176, 122, 161}, {255, 157, 167}, {156, 117, 95},  {186, 176, 172}};
    // Colours repeat after ten slices: slice 10 looks like slice 0.
    return kSlices[((k % 10) + 10) % 10];
}

GraphShape ShapeOf(const CGraphStore& s)
{
    // Hidden data wins over the chart type, so the chart is Empty even if the store holds points.
    if (!s.bShowData)
        return GraphShape::Empty;
    switch (s.GetInt(GI::GraphType)) {
    case 0:
        return GraphShape::None;
    case 1:
    case 2:
        return GraphShape::Pie;
    case 11:
    case 18:
        return GraphShape::HighLowClose;
    // Any type not listed is drawn as a line.
    default:
        return GraphShape::Line;
    }
}

// The order matters: the ranges must be known before the y labels are made, and the widths of
// those labels decide the left edge of the plot.
GraphLayout ComputeGraphLayout(const CGraphStore& s, const QRectF& area, const QPaintDevice* device)
{
    GraphLayout l;
    l.shape = ShapeOf(s);
    l.area = area;
    // Distances are written for 96 dots per inch and multiplied by this: a device of 600 gives
    // 6.25. Without a device the scale is 1.
    l.scale = device ? device->logicalDpiY() / 96.0 : 1.0;
    const double sc = l.scale;
    const double margin = 8 * sc;
    const QFontMetricsF label(LabelFont(), const_cast<QPaintDevice*>(device));
    const QFontMetricsF title(TitleFont(), const_cast<QPaintDevice*>(device));
    QRectF inner = area.adjusted(margin, margin, -margin, -margin);
    // RenderGraph draws the title 8 scaled pixels below the top, the same as the margin here;
    // change the two together or the title will run into the chart.
    if (!s.GetString(GS::GraphTitle).empty())
        inner.setTop(inner.top() + title.height() + margin / 2);

    l.xMin = s.GetDouble(GD::XAxisMin);
    l.xMax = s.GetDouble(GD::XAxisMax);
    SaneRange(l.xMin, l.xMax);
    l.yMin = Dbl1(s, GD::YAxisMin, 0);
    l.yMax = Dbl1(s, GD::YAxisMax, 0);
    SaneRange(l.yMin, l.yMax);
    l.y2Min = Dbl1(s, GD::YAxisMin, 1);
    l.y2Max = Dbl1(s, GD::YAxisMax, 1);
    SaneRange(l.y2Min, l.y2Max);

    if (l.shape == GraphShape::Pie) {
        // The sides need room for the labels. With an inner area of 500 by 300 and a label height
        // of 15 the pie is min(300, 270) = 270 across. In a very small area it becomes 0, and
        // DrawPie and PieSliceAt then do nothing.
        const double side =
            std::max(0.0, std::min(inner.width() * 0.6, inner.height() - 2 * label.height()));
        l.pie = QRectF(inner.center().x() - side / 2, inner.center().y() - side / 2, side, side);
        l.plot = inner;
        return l;
    }
    double left = 0;
    for (const std::string& t : YLabels(s, l))
        left = std::max(left, label.horizontalAdvance(Text(t)));
    double right = margin;
    if (HasVolumeAxis(s, l.shape))
        right = std::max({right, label.horizontalAdvance(Text(s.GetString(GS::YLabelText, 1, 0))),
                          label.horizontalAdvance(Text(s.GetString(GS::YLabelText, 1, 1)))}) +
                8 * sc;
    // Half a label height is left above because the top value is centred on the frame's edge;
    // below there is room for one row of x labels.
    l.plot = inner.adjusted(left + 8 * sc, label.height() / 2, -right, -(label.height() + 6 * sc));
    // An area too small for its labels still yields a plot of at least 1 by 1, so the tick spacing
    // that others divide by stays above zero.
    if (l.plot.width() < 1)
        l.plot.setWidth(1);
    if (l.plot.height() < 1)
        l.plot.setHeight(1);
    return l;
}

void RenderGraph(const CGraphStore& s, QPainter& p, const QRectF& area)
{
    p.save();
    // Keeps labels and curves inside the area, whatever the painter was allowed to touch before.
    p.setClipRect(area);
    p.fillRect(area, GraphColor(Int1(s, GI::Background, 0)));
    const GraphLayout l = ComputeGraphLayout(s, area, p.device());
    const QColor ink(32, 32, 32);
    if (l.shape == GraphShape::Empty) {
        DrawCentred(p, area, s.GetString(GS::GraphCaption), ink);
        // This early return needs its own restore to match the save above.
        p.restore();
        return;
    }
    const std::string title = s.GetString(GS::GraphTitle);
    if (!title.empty()) {
        p.setFont(TitleFont());
        p.setPen(ink);
        const QFontMetricsF fm(p.font(), p.device());
        p.drawText(QRectF(area.left(), area.top() + 8 * l.scale, area.width(), fm.height()),
                   Qt::AlignHCenter | Qt::AlignTop, Text(title));
    }
    switch (l.shape) {
    case GraphShape::None:
        DrawCentred(p, area, s.GetString(GS::GraphCaption), ink);
        break;
    case GraphShape::Pie:
        DrawPie(s, p, l);
        break;
    case GraphShape::Line:
    case GraphShape::HighLowClose: {
        // Drawn before the narrower clip is set, since the axis labels lie outside the plot.
        DrawGridAndAxes(s, p, l);
        p.save();
        // One pixel more at the right and the bottom, so that lines on the very edge of the plot
        // are not lost.
        p.setClipRect(l.plot.adjusted(0, 0, 1, 1));
        // The volume goes first, so that the price bars and curves lie over it.
        if (HasVolumeAxis(s, l.shape))
            DrawVolume(s, p, l);
        const std::vector<double>& xs = s.Set(GD::XPosData, 0);
        // The close is the last set: index 2 with high, low and close, index 0 for a simple line.
        // The moving average below follows it in both cases.
        const int sets = l.shape == GraphShape::HighLowClose ? 3 : 1;
        const std::vector<double>& closes = s.Set(GD::GraphData, sets - 1);
        const int n = std::min<int>({s.GetInt(GI::NumPoints), static_cast<int>(xs.size()),
                                     static_cast<int>(closes.size())});
        if (l.shape == GraphShape::HighLowClose)
            DrawHighLowClose(s, p, l);
        else
            DrawCurve(p, l, xs, closes, std::max(n, 0), Pen(GraphColor(9), l.scale));
        if (s.GetInt(GI::CurveType) == 12 && n > 0) {
            // Averages the closes over CurveOrder points. DrawCurve reads n values from the
            // result, and those that are NaN leave a gap.
            const std::vector<double> avg = MovingAverage(
                std::span(closes.data(), static_cast<size_t>(n)), s.GetInt(GI::CurveOrder));
            DrawCurve(p, l, xs, avg, n, Pen(GraphColor(Int1(s, GI::Foreground, 12)), l.scale));
        }
        // Last inside the clip, so the limits stay visible over the bars and curves.
        DrawLimitLines(s, p, l);
        p.restore();
        break;
    }
    case GraphShape::Empty:
        break;
    }
    p.restore();
}

// Gives the index of the point whose x is closest, or -1 without points or for a NaN. The binary
// search needs the first n x values in ascending order.
int NearestPoint(const CGraphStore& s, double x)
{
    const std::vector<double>& xs = s.Set(GD::XPosData, 0);
    const int n = std::min<int>(s.GetInt(GI::NumPoints), static_cast<int>(xs.size()));
    if (n <= 0 || std::isnan(x))
        return -1;
    const auto begin = xs.begin(), end = xs.begin() + n;
    auto it = std::lower_bound(begin, end, x, [](double a, double b) { return a < b; });
    int best = -1;
    double bestD = HUGE_VAL;
    // The nearest point is the first one not below x or the one before it. For 0, 10, 20 and x =
    // 14 these are 20 and 10, at distances 6 and 4, so the result is 1. Beyond either end one
    // candidate remains, the first or last point.
    for (auto c : {it - 1, it}) {
        if (c < begin || c >= end || std::isnan(*c))
            continue;
        const double d = std::fabs(*c - x);
        // Strictly less, so at equal distance the earlier point wins: 15 between 10 and 20 gives
        // the 10.
        if (d < bestD) {
            bestD = d;
            best = static_cast<int>(c - begin);
        }
    }
    return best;
}

// Finds the slice under a position, or -1 outside the circle. It walks the same sweeps in the same
// direction as DrawPie, so a change to the start angle or the direction there must be made here as
// well.
int PieSliceAt(const CGraphStore& s, const GraphLayout& l, const QPointF& pos)
{
    if (l.pie.isEmpty())
        return -1;
    const QPointF c = l.pie.center();
    // dy is turned round so that up is positive, as atan2 expects.
    const double dx = pos.x() - c.x(), dy = c.y() - pos.y();
    if (std::hypot(dx, dy) > l.pie.width() / 2)
        return -1;
    // Clockwise from twelve o'clock, as drawn.
    double a = 90 - std::atan2(dy, dx) * 180 / std::numbers::pi;
    // Brings the angle into 0 to 360: a point straight left of the centre gives 90 - 180 = -90,
    // which becomes 270.
    a = std::fmod(a + 360, 360);
    const std::vector<double>& vs = s.Set(GD::GraphData, 0);
    const int n = std::min<int>(s.GetInt(GI::NumPoints), static_cast<int>(vs.size()));
    if (n <= 0)
        return -1;
    const std::vector<double> sweeps = PieSweeps(std::span(vs.data(), static_cast<size_t>(n)));
    double acc = 0;
    for (int k = 0; k < n; ++k) {
        // The start of a slice belongs to it and the end does not, so a position on a border falls
        // to the later slice and is found once.
        if (sweeps[k] > 0 && a >= acc && a < acc + sweeps[k])
            return k;
        acc += sweeps[k];
    }
    // Reached when no slice has a size, or when rounding leaves the sweeps just short of the full
    // circle.
    return -1;
}

}  // namespace tickora
