#include "shell/AlertState.h"

namespace tickora {

CAlertState::Change CAlertState::Notify(bool raised, const AlertSettings& s)
{
    Change c;
    if (raised) {
        // A symbol raised while alerts are off is never counted, so it can never be the one that
        // keeps a later flash going.
        if (s.type == ALERT_NONE)
            return c;
        if (s.type == ALERT_FLASH || s.type == ALERT_TOTOP)
            c.fire = true;
        else if (s.type == ALERT_BEEP || s.type == ALERT_WAVE)
            c.fire = (m_count == 0);
        if (c.fire)
            m_ticks = 0;
        ++m_count;
        return c;
    }
    if (m_count > 0) {
        --m_count;
        if (m_count == 0 && s.type == ALERT_FLASH)
            c.stopFlashing = true;
    }
    return c;
}

bool CAlertState::Tick(const AlertSettings& s)
{
    if (m_count <= 0)
        return false;
    ++m_ticks;
    bool fire = false;
    switch (s.type) {
    case ALERT_FLASH:
        fire = true;
        break;
    case ALERT_BEEP:
    case ALERT_WAVE:
        fire = (s.frequency == 1 && m_ticks >= s.frequencySec);
        break;
    default:
        break;
    }
    if (fire)
        m_ticks = 0;
    return fire;
}

bool CAlertState::Reset(const AlertSettings& s)
{
    const bool wasFlashing = m_count > 0 && s.type == ALERT_FLASH;
    m_count = 0;
    m_ticks = 0;
    return wasFlashing;
}

}  // namespace tickora
