/*
 * Times the tip by polling: Start records the text, the pointer's position and the start of the
 * rest, and each timer tick compares them with the present. The first tick that finds the pointer
 * elsewhere ends the watch. Without a window the shown state still changes, but nothing is drawn.
 */
#include "charts/GraphDataTip.h"

#include <QCursor>
#include <QDateTime>
#include <QTimer>

namespace tickora {

namespace {
constexpr qint64 kRestMs = 500;
constexpr int kTickMs = 100;
constexpr int kBelowPointer = 20;
}  // namespace

CGraphDataTip::CGraphDataTip(QObject* parent)
    : QObject(parent),
      m_pointer([] { return QCursor::pos(); }),
      m_msNow([] { return QDateTime::currentMSecsSinceEpoch(); }),
      m_timer(new QTimer(this))
{
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &CGraphDataTip::OnTimer);
}

CGraphDataTip::~CGraphDataTip() = default;

void CGraphDataTip::SetWindow(std::unique_ptr<ITipWindow> window)
{
    m_window = std::move(window);
}

bool CGraphDataTip::IsWatching() const
{
    return m_timer->isActive();
}

void CGraphDataTip::Start(const QString& text, bool bNow)
{
    m_text = text;
    m_pos = m_pointer();
    m_bShown = false;
    // With bNow the rest begins 500 ms in the past, so the first tick, about 100 ms later, already
    // shows the tip.
    m_restStart = m_msNow() - (bNow ? kRestMs : 0);
    if (m_window)
        m_window->Hide();
    m_timer->start();
}

void CGraphDataTip::OnTimer()
{
    if (m_pointer() != m_pos) {
        Stop();
        return;
    }
    // Show is called once per rest, not at each tick, because m_bShown stays set.
    if (m_msNow() - m_restStart >= kRestMs) {
        if (!m_bShown && m_window)
            m_window->Show(m_pos.x(), m_pos.y() + kBelowPointer, m_text);
        m_bShown = true;
    } else {
        if (m_window)
            m_window->Hide();
        m_bShown = false;
    }
}

void CGraphDataTip::Stop()
{
    m_pos = QPoint(0, 0);
    if (m_window)
        m_window->Hide();
    m_bShown = false;
    m_timer->stop();
}

}  // namespace tickora
