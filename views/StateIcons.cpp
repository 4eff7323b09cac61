#include "views/StateIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace tickora {

namespace {

constexpr int kSize = 16;

QPixmap Blank()
{
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    return pm;
}

QPixmap Triangle(bool up, const QColor& fill)
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    if (up) {
        path.moveTo(8, 3);
        path.lineTo(14, 12);
        path.lineTo(2, 12);
    } else {
        path.moveTo(2, 4);
        path.lineTo(14, 4);
        path.lineTo(8, 13);
    }
    path.closeSubpath();
    p.fillPath(path, fill);
    p.setPen(QPen(fill.darker(160), 1));
    p.drawPath(path);
    return pm;
}

QPixmap NoChange()
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.fillRect(QRect(3, 7, 10, 3), QColor(128, 128, 128));
    return pm;
}

QPixmap Failed()
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 0, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(5, 5), QPointF(11, 11));
    p.drawLine(QPointF(11, 5), QPointF(5, 11));
    return pm;
}

QPixmap Alert()
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(8, 1);
    path.lineTo(15, 14);
    path.lineTo(1, 14);
    path.closeSubpath();
    p.fillPath(path, QColor(255, 200, 0));
    p.setPen(QPen(QColor(120, 80, 0), 1));
    p.drawPath(path);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(8, 5), QPointF(8, 9.5));
    p.drawPoint(QPointF(8, 12));
    return pm;
}

QPixmap Busy()
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(230, 240, 255));
    p.setPen(QPen(QColor(0, 70, 170), 1.5));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.drawLine(QPointF(8, 8), QPointF(8, 4));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
    return pm;
}

QPixmap TickOverlay(bool up)
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    if (up) {
        path.moveTo(12.5, 9);
        path.lineTo(16, 15);
        path.lineTo(9, 15);
    } else {
        path.moveTo(9, 10);
        path.lineTo(16, 10);
        path.lineTo(12.5, 16);
    }
    path.closeSubpath();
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
    m_images[ROWIMG_UP] = Triangle(true, bColorIcons ? QColor(0, 160, 0) : QColor(40, 40, 40));
    m_images[ROWIMG_DOWN] = Triangle(false, bColorIcons ? QColor(210, 0, 0) : QColor(40, 40, 40));
    Compose();
}

void CStateIcons::Compose()
{
    for (int i = 0; i < ROWIMG_COUNT; ++i) {
        m_composed[i][OVERLAY_NONE] = m_images[i];
        for (int o : {OVERLAY_TICKUP, OVERLAY_TICKDOWN}) {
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
    if (!m_loaded || nImage < 0 || nImage >= ROWIMG_COUNT || nOverlay < 0 || nOverlay > 2)
        return kNone;
    return m_composed[nImage][nOverlay];
}

const QPixmap& CStateIcons::Image(int nImage) const
{
    return Get(nImage, OVERLAY_NONE);
}

}  // namespace tickora
