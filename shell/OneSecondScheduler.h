// The program's heartbeat: the work the main frame's one-second timer does, in its fixed order
// (ticker bar, clock, Server Parameters check, time-outs, market hours with end-of-day history
// and the intraday purge, the network session's step, alert repetition, countdown).
// Plain C++ behind narrow interfaces and an injected clock, so a test drives it tick by tick.
#pragma once

#include "shell/AlertState.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tickora {

using SchedTime = std::int64_t;  // seconds since 1970 UTC

// Market hours in local time; open and close both 00:00 means no limit.
struct MarketHours {
    int openHour = 0;
    int openMinute = 0;
    int closeHour = 0;
    int closeMinute = 0;
};

// Whether the market is open at a local hour and minute. Both ends are inside; an opening time
// after the closing time is a window over midnight.
bool IsMarketOpenAt(const MarketHours& hours, int hour, int minute, bool weekend, bool noWeekends);

// The settings the tick reads (names are the stored value names).
struct SchedulerSettings {
    int autoUpdate = 2;          // "autoupdate": 0 never, 1 always, 2 within market hours
    bool noWeekends = true;      // "update_noweekends"
    MarketHours market;          // "marketopen", "marketclose"
    int inactivityTimeout = 60;  // "inactivity_timeout", seconds; 0 = never
    bool rasEnabled = false;     // "ras_enabled" (or the "dialup"/"lan" switch of this run)
    bool displayTicker = false;  // "displayticker"
    AlertSettings alerts;        // "alert_type", "alert_frequency", "alert_frequency_sec"
};

// The symbol due next and how long until it is due.
struct NextDue {
    const void* key = nullptr;  // identity of the symbol (sizes the countdown pane once per symbol)
    std::string symbol;
    std::int64_t seconds = 0;
};

// The document side of a tick.
class ISchedulerDocument {
public:
    virtual ~ISchedulerDocument() = default;
    virtual bool HasActiveRequests() const = 0;
    virtual bool HasSymbols() const = 0;
    virtual void CheckTimeouts(int seconds) = 0;
    virtual void SaveEndOfDayHistory() = 0;
    virtual void PurgeIntradayHistory() = 0;
    virtual void CloseAllClients() = 0;
    virtual void EmptyQueue() = 0;
    virtual std::optional<NextDue> GetNextDueSymbol() const = 0;
};

// The network session and dial-up connection. Step 8 of the tick is the session's: bring the
// network up when a request waits for it, or give up a dial that takes too long, or else
// dispatch the queue and queue the symbols that are due; then hang up an idle dial-up line.
class ISchedulerNetwork {
public:
    virtual ~ISchedulerNetwork() = default;
    virtual void NetworkStep(bool updatesOn, bool stopped) = 0;
    virtual bool IsDialupConnected() const = 0;
};

// The window side: clock, ticker bar, status bar and the alert action.
class ISchedulerFrame {
public:
    virtual ~ISchedulerFrame() = default;
    virtual SchedTime Now() const = 0;
    virtual bool HasDocument() const = 0;
    virtual void ShowTickerBar(bool show) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetCountdownText(const std::string& text, const void* key) = 0;
    virtual void FireAlert() = 0;
};

// The countdown text of the status bar for a given state.
std::string CountdownText(bool updatesOn, bool stopped, bool hasSymbols,
                          const std::optional<NextDue>& next, bool rasEnabled,
                          bool dialupConnected);

class COneSecondScheduler {
public:
    COneSecondScheduler(ISchedulerDocument& doc, ISchedulerNetwork& net, ISchedulerFrame& frame,
                        CAlertState& alerts);

    // One timer tick, every second.
    void OnTimer(const SchedulerSettings& s);

    // Derives updates-on from "autoupdate", the market hours and the weekend rule, at the
    // clock's current time. Call after the market hours are known.
    void UpdateAutoState(const SchedulerSettings& s);

    bool IsMarketOpen(const SchedulerSettings& s) const;

    // The network was stopped by the user (Stop), by the "offline" switch or by a missing Server
    // Parameters file: no automatic queueing until Go.
    void OnNetworkStop();
    void SetStopped(bool stopped) { m_stopped = stopped; }

    // A missing or invalid Server Parameters file keeps automatic updates off for the whole run
    // without touching the saved "autoupdate".
    void SetServerParamsMissing(bool missing) { m_serverParamsMissing = missing; }
    bool ServerParamsMissing() const { return m_serverParamsMissing; }

    // A modal dialog (a credentials prompt, a message) runs a nested event loop in which the
    // timer keeps firing; while one is open a tick only keeps the clock, the alert repetition
    // and the countdown, so it cannot dial, prompt, time out a request or dispatch again.
    void EnterModal() { ++m_modalDepth; }
    void LeaveModal()
    {
        if (m_modalDepth > 0)
            --m_modalDepth;
    }
    bool InModal() const { return m_modalDepth > 0; }

    void UpdateStatusText(const SchedulerSettings& s);

    SchedTime CurrentTime() const { return m_now; }
    void SetCurrentTime(SchedTime t) { m_now = t; }
    bool Weekend() const { return m_weekend; }
    bool UpdatesOn() const { return m_updatesOn; }
    bool Stopped() const { return m_stopped; }
    bool PurgePending() const { return m_purgePending; }

private:
    void TakeTime();
    int EffectiveAutoUpdate(const SchedulerSettings& s) const;

    ISchedulerDocument& m_doc;
    ISchedulerNetwork& m_net;
    ISchedulerFrame& m_frame;
    CAlertState& m_alerts;

    SchedTime m_now = 0;
    bool m_weekend = false;
    bool m_updatesOn = false;
    bool m_stopped = false;
    bool m_purgePending = true;
    bool m_serverParamsMissing = false;
    int m_modalDepth = 0;
    bool m_inTick = false;
};

}  // namespace tickora
