/*
 * Draws a chart from a property store and turns mouse input into hit properties that a listener
 * reads back. Callers fill the store first and then write a draw mode, which repaints, prints or
 * writes an image; screen, page and image all go through the same rendering call. Mouse handlers
 * refresh the hit values before raising an event, so a listener finds the current position in the
 * store. Hit testing relies on a cached layout that property writes through the widget and resizes
 * invalidate.
 */
#include "charts/GraphWnd.h"

#include "platform/Codec.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPainter>
#include <QSaveFile>

#include <map>

namespace tickora {

namespace {

// One map serves every chart widget, so an id is valid across them. The painters are not owned: a
// caller must unregister one before destroying it.
std::map<int, QPainter*>& PrintTargets()
{
    static std::map<int, QPainter*> targets;
    return targets;
}

}  // namespace

CGraphWnd::CGraphWnd(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would raise
    // no event.
    setMouseTracking(true);
    // Qt no longer clears the background, so rendering has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

CGraphWnd::~CGraphWnd() = default;

// Stores the value first, then acts on the two properties that double as commands. Other writes do
// not repaint by themselves; draw mode 1 or 3 is what schedules that.
void CGraphWnd::SetInt(GraphInt p, int i, int j, int v)
{
    m_store.SetInt(p, i, j, v);
    m_bLayoutValid = false;
    if (p == GraphInt::DataReset && v == 9) {
        m_store.ResetData();
    } else if (p == GraphInt::DrawMode) {
        switch (v) {
        case 1:
            m_store.bShowData = false;
            update();
            break;
        case 3:
            m_store.bShowData = true;
            update();
            break;
        case 5:
            Print();
            break;
        case 6:
            WriteImage();
            break;
        default:
            break;
        }
    }
}

void CGraphWnd::Render(QPainter& painter, const QRectF& area) const
{
    RenderGraph(m_store, painter, area);
}

const GraphLayout& CGraphWnd::Layout() const
{
    if (!m_bLayoutValid) {
        m_layout = ComputeGraphLayout(m_store, QRectF(rect()), this);
        m_bLayoutValid = true;
    }
    return m_layout;
}

void CGraphWnd::resizeEvent(QResizeEvent*)
{
    m_bLayoutValid = false;
}

int CGraphWnd::RegisterPrintTarget(QPainter* painter)
{
    auto& targets = PrintTargets();
    // One above the highest id in use, starting at 1: with 1 and 3 registered the next is 4, and
    // the gap at 2 stays.
    const int id = targets.empty() ? 1 : targets.rbegin()->first + 1;
    targets[id] = painter;
    return id;
}

void CGraphWnd::UnregisterPrintTarget(int id)
{
    PrintTargets().erase(id);
}

void CGraphWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Render(p, QRectF(rect()));
}

// PrintInfo: [12]/[13] the print target, [1]/[2] the chart's left and top, [3]/[4] its width
// and height, all in hundredths of an inch on the target's page.
void CGraphWnd::Print()
{
    auto pi = [this](int i) { return m_store.GetInt(GraphInt::PrintInfo, 0, i); };
    // The id arrives as two 16-bit halves, low half first: 1 and 1 give 65537.
    const int id = (pi(12) & 0xFFFF) | (pi(13) & 0xFFFF) << 16;
    const auto it = PrintTargets().find(id);
    if (it == PrintTargets().end() || !it->second || !it->second->device())
        return;
    QPainter& painter = *it->second;
    // Device pixels per hundredth of an inch: at 600 dpi the factor is 6, so a left of 100 lands
    // at pixel 600.
    const double dpiX = painter.device()->logicalDpiX() / 100.0;
    const double dpiY = painter.device()->logicalDpiY() / 100.0;
    const QRectF area(pi(1) * dpiX, pi(2) * dpiY, pi(3) * dpiX, pi(4) * dpiY);
    if (area.width() > 0 && area.height() > 0)
        Render(painter, area);
}

// Written through a temporary file beside the target, so a failed write keeps the old file.
void CGraphWnd::WriteImage()
{
    // Cleared up front so that each early return reads as a failure.
    m_bImageWritten = false;
    const QString path = FromAnsi(m_store.GetString(GraphString::ImageFile));
    if (path.isEmpty())
        return;
    const QSize size = width() > 0 && height() > 0 ? this->size() : QSize(800, 600);
    QImage image(size, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&image);
        Render(p, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "BMP"))
        return;
    m_bImageWritten = file.commit();
}

// Writes straight to the store rather than through SetInt, which keeps the cached layout valid
// during mouse moves. Outside a slice or plot area, the data coordinates and point stay at -1.
void CGraphWnd::UpdateHits(const QPointF& pos)
{
    const GraphLayout& l = Layout();
    m_store.SetDouble(GraphDouble::HitX, 0, 0, pos.x());
    m_store.SetDouble(GraphDouble::HitY, 0, 0, pos.y());
    double dx = -1, dy = -1;
    int point = -1;
    if (l.shape == GraphShape::Pie) {
        point = PieSliceAt(m_store, l, pos);
        if (point >= 0)
            dx = dy = 0;
    } else if ((l.shape == GraphShape::Line || l.shape == GraphShape::HighLowClose) &&
               l.plot.contains(pos)) {
        dx = l.DataX(pos.x());
        dy = l.DataY(pos.y());
        point = NearestPoint(m_store, dx);
    }
    m_store.SetDouble(GraphDouble::HitDataX, 0, 0, dx);
    m_store.SetDouble(GraphDouble::HitDataY, 0, 0, dy);
    m_store.SetInt(GraphInt::HitPoint, 0, 0, point);
    m_store.SetInt(GraphInt::HitSet, 0, 0, point >= 0 ? 0 : -1);
    m_store.SetInt(GraphInt::HitRegion, 0, 0, point >= 0 ? 1 : 0);
}

// Raises the button event only on a change, so repeating a status is silent.
void CGraphWnd::SetHitStatus(int status)
{
    if (m_store.GetInt(GraphInt::HitStatus) == status)
        return;
    m_store.SetInt(GraphInt::HitStatus, 0, 0, status);
    if (m_events)
        m_events->OnGraphButton();
}

void CGraphWnd::mouseMoveEvent(QMouseEvent* event)
{
    UpdateHits(event->position());
    if (m_events)
        m_events->OnGraphMouseMove();
}

void CGraphWnd::mousePressEvent(QMouseEvent* event)
{
    UpdateHits(event->position());
    if (event->button() == Qt::RightButton) {
        SetHitStatus(4);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // The button event therefore precedes the click event.
    SetHitStatus(1);
    m_store.SetInt(GraphInt::HotButton, 0, 0, 0);
    if (m_events)
        m_events->OnGraphClick();
}

void CGraphWnd::mouseReleaseEvent(QMouseEvent* event)
{
    UpdateHits(event->position());
    SetHitStatus(0);
}

// Only the data coordinates are reset; the hit point keeps its last value and no event is raised.
void CGraphWnd::leaveEvent(QEvent*)
{
    m_store.SetDouble(GraphDouble::HitDataX, 0, 0, -1);
    m_store.SetDouble(GraphDouble::HitDataY, 0, 0, -1);
}

}  // namespace tickora
