#include "shell/OneSecondScheduler.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace tickora {

namespace {

struct LocalClock {
    int hour = 0;
    int minute = 0;
    int weekday = 1;  // 0 = Sunday
};

LocalClock ToLocal(SchedTime t)
{
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    LocalClock c;
    if (localtime_r(&tt, &tm)) {
        c.hour = tm.tm_hour;
        c.minute = tm.tm_min;
        c.weekday = tm.tm_wday;
    }
    return c;
}

int Minutes(int hour, int minute)
{
    return hour * 60 + minute;
}

}  // namespace

bool IsMarketOpenAt(const MarketHours& h, int hour, int minute, bool weekend, bool noWeekends)
{
    if (weekend && noWeekends)
        return false;
    const int open = Minutes(h.openHour, h.openMinute);
    const int close = Minutes(h.closeHour, h.closeMinute);
    if (open == 0 && close == 0)
        return true;
    const int now = Minutes(hour, minute);
    if (open <= close)
        return open <= now && now <= close;
    return now >= open || now <= close;
}

std::string CountdownText(bool updatesOn, bool stopped, bool hasSymbols,
                          const std::optional<NextDue>& next, bool rasEnabled, bool dialupConnected)
{
    if (!updatesOn)
        return "Updates are off";
    if (stopped)
        return "Updates are stopped";
    if (!hasSymbols)
        return "No symbols";
    if (next) {
        const std::int64_t secs = std::max<std::int64_t>(next->seconds, 0);
        const int hours = static_cast<int>((secs % 86400) / 3600);
        const int minutes = static_cast<int>((secs % 3600) / 60);
        const int seconds = static_cast<int>(secs % 60);
        // The symbol is outside input (a document's text): it is only ever a %s argument.
        char buf[64];
        if (hours > 0)
            std::snprintf(buf, sizeof buf, " (%02d:%02d:%02d)", hours, minutes, seconds);
        else
            std::snprintf(buf, sizeof buf, " (%02d:%02d)", minutes, seconds);
        return "Next Update: " + next->symbol + buf;
    }
    if (rasEnabled && !dialupConnected)
        return "Not connected";
    return "Nothing to update";
}

COneSecondScheduler::COneSecondScheduler(ISchedulerDocument& doc, ISchedulerNetwork& net,
                                         ISchedulerFrame& frame, CAlertState& alerts)
    : m_doc(doc), m_net(net), m_frame(frame), m_alerts(alerts)
{
    m_now = m_frame.Now();
}

void COneSecondScheduler::TakeTime()
{
    m_now = m_frame.Now();
    const int wd = ToLocal(m_now).weekday;
    m_weekend = (wd == 0 || wd == 6);
}

int COneSecondScheduler::EffectiveAutoUpdate(const SchedulerSettings& s) const
{
    return m_serverParamsMissing ? 0 : s.autoUpdate;
}

bool COneSecondScheduler::IsMarketOpen(const SchedulerSettings& s) const
{
    const LocalClock c = ToLocal(m_now);
    return IsMarketOpenAt(s.market, c.hour, c.minute, m_weekend, s.noWeekends);
}

void COneSecondScheduler::UpdateAutoState(const SchedulerSettings& s)
{
    // The clock and the weekend flag are taken first: deriving updates-on from a stale weekend
    // flag or before the market hours are known makes the first tick see a "close" that never
    // happened and write end-of-day history for it.
    TakeTime();
    switch (EffectiveAutoUpdate(s)) {
    case 0:
        m_updatesOn = false;
        break;
    case 1:
        m_updatesOn = !(s.noWeekends && m_weekend);
        break;
    default:
        m_updatesOn = IsMarketOpen(s);
        break;
    }
}

void COneSecondScheduler::OnNetworkStop()
{
    m_stopped = true;
    m_doc.CloseAllClients();
    m_doc.EmptyQueue();
    m_frame.SetStatusText("Idle");
}

void COneSecondScheduler::OnTimer(const SchedulerSettings& s)
{
    if (!m_frame.HasDocument())
        return;

    // A tick that runs inside another tick's modal dialog, or while any modal dialog is open,
    // only keeps the clock, the alert repetition and the countdown current: nothing that could
    // dial, prompt, close a request under its handler or dispatch. A prompt left open must not
    // stop a symbol's alert from blinking or sounding.
    if (m_inTick || InModal()) {
        TakeTime();
        if (m_alerts.Tick(s.alerts))
            m_frame.FireAlert();
        UpdateStatusText(s);
        return;
    }
    m_inTick = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{m_inTick};

    m_frame.ShowTickerBar(s.displayTicker);
    TakeTime();

    if (m_serverParamsMissing) {
        m_updatesOn = false;
        OnNetworkStop();
    }

    if (s.inactivityTimeout > 0 && m_doc.HasActiveRequests())
        m_doc.CheckTimeouts(s.inactivityTimeout);

    const int autoUpdate = EffectiveAutoUpdate(s);
    if (autoUpdate == 2) {
        const bool open = IsMarketOpen(s);
        if (m_updatesOn && !open) {
            m_updatesOn = false;
            m_purgePending = true;
            m_doc.SaveEndOfDayHistory();
        } else if (!m_updatesOn && open) {
            m_updatesOn = true;
            if (m_purgePending) {
                m_doc.PurgeIntradayHistory();
                m_purgePending = false;
            }
        }
    }
    if (autoUpdate == 1 && s.noWeekends)
        m_updatesOn = !m_weekend;

    m_net.NetworkStep(m_updatesOn, m_stopped);

    if (m_alerts.Tick(s.alerts))
        m_frame.FireAlert();

    UpdateStatusText(s);
}

void COneSecondScheduler::UpdateStatusText(const SchedulerSettings& s)
{
    std::optional<NextDue> next;
    const bool hasSymbols = m_doc.HasSymbols();
    if (m_updatesOn && !m_stopped && hasSymbols)
        next = m_doc.GetNextDueSymbol();
    const bool needDialState = m_updatesOn && !m_stopped && hasSymbols && !next && s.rasEnabled;
    const std::string text = CountdownText(m_updatesOn, m_stopped, hasSymbols, next, s.rasEnabled,
                                           needDialState ? m_net.IsDialupConnected() : true);
    m_frame.SetCountdownText(text, next ? next->key : nullptr);
}

}  // namespace tickora
