// Draws a chart from its property values into any painter: the screen, a printer page or an
// image, so all three look the same. Also maps between pixels and data for hit testing.
//
// Drawn: the empty chart with its caption (DrawMode 1), no chart (GraphType 0), one set over
// its x positions (6, 13), high-low-close (11, 18) with a volume overlay against the second
// value axis, the moving-average curve and the limit lines, and the pie (1, 2). A series with
// more points than pixel columns is drawn one column at a time (its extremes per column), so
// the cost of a paint follows the width, not the length of the history.
#pragma once

#include "charts/GraphStore.h"

#include <QColor>
#include <QRectF>

class QPainter;
class QPaintDevice;

namespace tickora {

enum class GraphShape {
    Empty,
    None,
    Line,
    HighLowClose,
    Pie
};

// What GraphType and DrawMode ask to be drawn.
GraphShape ShapeOf(const CGraphStore& store);

// Where a chart lies in an area: the plot rectangle and its data ranges, or the pie.
struct GraphLayout {
    GraphShape shape = GraphShape::Empty;
    QRectF area;
    QRectF plot;  // the value axes' rectangle (lines and bars)
    QRectF pie;   // the pie's bounding square
    double xMin = 0, xMax = 1;
    double yMin = 0, yMax = 1;    // first value axis
    double y2Min = 0, y2Max = 1;  // second value axis (volume)
    double scale = 1;             // device pixels per 1/96 inch

    double MapX(double x) const { return plot.left() + (x - xMin) / (xMax - xMin) * plot.width(); }
    double MapY(double y) const
    {
        return plot.bottom() - (y - yMin) / (yMax - yMin) * plot.height();
    }
    double MapY2(double y) const
    {
        return plot.bottom() - (y - y2Min) / (y2Max - y2Min) * plot.height();
    }
    double DataX(double px) const
    {
        return xMin + (px - plot.left()) / plot.width() * (xMax - xMin);
    }
    double DataY(double py) const
    {
        return yMin + (plot.bottom() - py) / plot.height() * (yMax - yMin);
    }
};

// The layout of the chart in area on a device of that resolution (fonts are measured there).
GraphLayout ComputeGraphLayout(const CGraphStore& store, const QRectF& area,
                               const QPaintDevice* device);

// Paints the chart into area.
void RenderGraph(const CGraphStore& store, QPainter& painter, const QRectF& area);

// The point whose x position is nearest to x (the points are in x order); -1 when none.
int NearestPoint(const CGraphStore& store, double x);
// The pie slice under a pixel; -1 when none.
int PieSliceAt(const CGraphStore& store, const GraphLayout& layout, const QPointF& pos);

// The sixteen colours that colour numbers stand for.
QColor GraphColor(int n);
// The fill of pie slice k.
QColor PieColor(int k);

}  // namespace tickora
