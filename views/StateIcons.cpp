/*
 * Draws the symbol list's row images with QPainter and keeps them ready under each tick overlay.
 * Load paints the fixed images on its first call and the two arrows on every call, then has
 * Compose rebuild the table of finished pixmaps from them. Get and Image hand out references into
 * that table, so until Load has run they give a null pixmap. A change of the colour setting is
 * simply another Load.
 */
#include "views/StateIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace tickora {

namespace {

constexpr int kSize = 16;

// A new pixmap holds undefined pixels, so it is filled before anything is drawn on it.
QPixmap Blank()
{
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    return pm;
}

QPainterPath TrianglePath(QPointF a, QPointF b, QPointF c)
{
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    return path;
}

// A filled triangle outlined in a darker shade of its colour.
QPixmap Triangle(QPointF a, QPointF b, QPointF c, const QColor& fill)
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = TrianglePath(a, b, c);
    p.fillPath(path, fill);
    // darker(160) divides the brightness by 1.6, so an arrow filled with (0, 160, 0) gets an
    // outline of about (0, 100, 0).
    p.setPen(QPen(fill.darker(160), 1));
    p.drawPath(path);
    return pm;
}

QPixmap Arrow(bool up, const QColor& fill)
{
    // y grows downwards: the up arrow has its tip at y 3 and its base at y 12, the down arrow its
    // base at y 4 and its tip at y 13.
    return up ? Triangle({8, 3}, {14, 12}, {2, 12}, fill)
              : Triangle({2, 4}, {14, 4}, {8, 13}, fill);
}

QPixmap NoChange()
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.fillRect(QRect(3, 7, 10, 3), QColor(128, 128, 128));
    return pm;
}

// A round badge; the caller draws its marks on top.
QPixmap Disc(const QColor& fill, const QPen& rim, const QPen& marks,
             std::initializer_list<QLineF> lines)
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fill);
    p.setPen(rim);
    // The circle runs from 1.5 to 14.5 on both axes, which puts its centre at (8, 8), where the
    // lines of Busy start.
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(marks);
    for (const QLineF& l : lines)
        p.drawLine(l);
    return pm;
}

QPixmap Failed()
{
    return Disc(QColor(200, 0, 0), Qt::NoPen, QPen(Qt::white, 2),
                {QLineF(5, 5, 11, 11), QLineF(11, 5, 5, 11)});
}

QPixmap Alert()
{
    QPixmap pm = Triangle({8, 1}, {15, 14}, {1, 14}, QColor(255, 200, 0));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(8, 5), QPointF(8, 9.5));
    p.drawPoint(QPointF(8, 12));
    return pm;
}

QPixmap Busy()
{
    const QPen rim(QColor(0, 70, 170), 1.5);
    return Disc(QColor(230, 240, 255), rim, rim, {QLineF(8, 8, 8, 4), QLineF(8, 8, 11, 9.5)});
}

// The tick marks sit in the lower right corner, over whatever image the row shows; a white
// rim keeps them apart from an arrow of the same colour.
QPixmap TickOverlay(bool up)
{
    const QPointF a = up ? QPointF(12.5, 9.5) : QPointF(9.5, 10.5);
    const QPointF b = up ? QPointF(15.5, 15) : QPointF(15.5, 10.5);
    const QPointF c = up ? QPointF(9.5, 15) : QPointF(12.5, 15.5);
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = TrianglePath(a, b, c);
    // The white stroke comes first: half of its 2.5 width lies inside the triangle, and the fill
    // then covers that half. In the other order the rim would eat into the colour.
    p.strokePath(path, QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, up ? QColor(0, 130, 0) : QColor(180, 0, 0));
    return pm;
}

QPixmap Cash()
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(1, 3, 14, 10), QColor(60, 150, 60));
    p.setPen(QColor(255, 255, 255));
    QFont f;
    // A pixel size keeps the sign inside the 10 pixel high note whatever the screen's resolution.
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(1, 3, 14, 10), Qt::AlignCenter, QStringLiteral("$"));
    return pm;
}

}  // namespace

void CStateIcons::Load(bool bColorIcons)
{
    if (!m_loaded) {
        m_images[ROWIMG_NOCHANGE] = NoChange();
        m_images[ROWIMG_FAILED] = Failed();
        m_images[ROWIMG_ALERT] = Alert();
        m_images[ROWIMG_BUSY] = Busy();
        m_images[ROWIMG_TICKUP] = TickOverlay(true);
        m_images[ROWIMG_TICKDOWN] = TickOverlay(false);
        m_images[ROWIMG_CASH] = Cash();
        m_loaded = true;
    }
    m_bColor = bColorIcons;
    m_images[ROWIMG_UP] = Arrow(true, bColorIcons ? QColor(0, 160, 0) : QColor(40, 40, 40));
    m_images[ROWIMG_DOWN] = Arrow(false, bColorIcons ? QColor(210, 0, 0) : QColor(40, 40, 40));
    // Compose copies from m_images, so it has to follow the arrows, or the rows would keep the old
    // ones.
    Compose();
}

void CStateIcons::Compose()
{
    for (int i = 0; i < ROWIMG_COUNT; ++i) {
        m_composed[i][OVERLAY_NONE] = m_images[i];
        for (int o : {OVERLAY_TICKUP, OVERLAY_TICKDOWN}) {
            // The copy shares its pixels until the painter opens on it and detaches it, so
            // m_images[i] stays without a tick.
            QPixmap pm = m_images[i];
            QPainter p(&pm);
            p.drawPixmap(0, 0, m_images[o == OVERLAY_TICKUP ? ROWIMG_TICKUP : ROWIMG_TICKDOWN]);
            m_composed[i][o] = pm;
        }
    }
}

const QPixmap& CStateIcons::Get(int nImage, int nOverlay) const
{
    static const QPixmap kNone;
    // The limit of 2 matches the three overlay slots of m_composed; image 9 or overlay 3 gives the
    // static null pixmap, whose reference stays valid after the call.
    if (!m_loaded || nImage < 0 || nImage >= ROWIMG_COUNT || nOverlay < 0 || nOverlay > 2)
        return kNone;
    return m_composed[nImage][nOverlay];
}

const QPixmap& CStateIcons::Image(int nImage) const
{
    return Get(nImage, OVERLAY_NONE);
}

}  // namespace tickora
