// The one-second tick: its order of work, the market-hours window, end-of-day history at the
// close and the purge at the next open, the countdown text, and that a
// tick running inside a modal dialog cannot start network work again.
#include "shell/OneSecondScheduler.h"
#include "model/TimeUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

using namespace tickora;

namespace {

// 2024-06-03 is a Monday, 2024-06-08 a Saturday (New York, daylight time).
SchedTime Local(int day, int hour, int minute, int second = 0)
{
    // Value-initialising clears the fields that are not set below, and mktime ignores the incoming
    // weekday, so tm_wday needs no value.
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from zero, so 124 and 5 mean June 2024.
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 5;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Minus one lets mktime find out whether daylight time applies. The zero left by the
    // initialiser would claim standard time and move these June times by an hour.
    tm.tm_isdst = -1;
    // mktime reads the zone of the process, so Local gives the intended instants only after SetUp
    // has set TZ; the tests call it from their bodies for that reason.
    return static_cast<SchedTime>(std::mktime(&tm));
}

// One object plays the document, the network and the frame, so calls through the three interfaces
// land in one log and their relative order can be compared.
struct Fake : ISchedulerDocument, ISchedulerNetwork, ISchedulerFrame {
    std::vector<std::string> log;
    SchedTime now = 0;
    bool hasDocument = true;
    bool activeRequests = false;
    bool hasSymbols = true;
    // Empty means that no symbol is due; the countdown then falls back to another text.
    std::optional<NextDue> next;
    bool dialupConnected = true;
    std::string countdown;
    // Runs inside DispatchNextUpdate, which lets a test call the scheduler again while a tick is
    // still in progress.
    std::function<void()> onDispatch;

    // document
    bool HasActiveRequests() const override { return activeRequests; }
    bool HasSymbols() const override { return hasSymbols; }
    // The seconds go into the log line, so a test also sees which timeout the scheduler passed on.
    void CheckTimeouts(int s) override { log.push_back("CheckTimeouts " + std::to_string(s)); }
    void SaveEndOfDayHistory() override { log.push_back("SaveEndOfDayHistory"); }
    void PurgeIntradayHistory() override { log.push_back("PurgeIntradayHistory"); }
    void DispatchNextUpdate()
    {
        // Logged before the hook runs, so anything a nested tick logs comes after this entry.
        log.push_back("DispatchNextUpdate");
        if (onDispatch)
            onDispatch();
    }
    void QueueDueSymbols() { log.push_back("QueueDueSymbols"); }
    void CloseAllClients() override { log.push_back("CloseAllClients"); }
    void EmptyQueue() override { log.push_back("EmptyQueue"); }
    std::optional<NextDue> GetNextDueSymbol() const override { return next; }
    // network: the session's step runs dispatch and queueing as the flags allow
    bool IsDialupConnected() const override { return dialupConnected; }
    // Dispatching is unconditional, while queueing needs updates on and not stopped. A
    // QueueDueSymbols entry in the log therefore shows which flags the scheduler handed over.
    void NetworkStep(bool updatesOn, bool stopped) override
    {
        DispatchNextUpdate();
        if (updatesOn && !stopped)
            QueueDueSymbols();
    }
    // frame
    SchedTime Now() const override { return now; }
    bool HasDocument() const override { return hasDocument; }
    void ShowTickerBar(bool show) override
    {
        log.push_back(show ? "ShowTicker 1" : "ShowTicker 0");
    }
    void SetStatusText(const std::string& t) override { log.push_back("Status " + t); }
    void SetCountdownText(const std::string& t, const void*) override
    {
        // The text is kept apart from the log, where a fixed marker stands for it, so the log
        // comparisons do not depend on the wording or the seconds left.
        countdown = t;
        log.push_back("Countdown");
    }
    void FireAlert() override { log.push_back("FireAlert"); }

    // Only the calls that do work, without the countdown and ticker lines every tick makes.
    std::vector<std::string> Work() const
    {
        std::vector<std::string> w;
        // rfind with position 0 can match only at the start, which makes it a prefix test that
        // drops both "ShowTicker 0" and "ShowTicker 1".
        for (const auto& l : log)
            if (l != "Countdown" && l.rfind("ShowTicker", 0) != 0)
                w.push_back(l);
        return w;
    }
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("TZ", "America/New_York", 1);
        tickora::ApplyZoneChange();
        // Opening hour and minute, then closing hour and minute: 09:45 to 16:30, both minutes
        // included.
        s.market = {9, 45, 16, 30};
        // With 2 the updates follow the market hours; the tests below also use 1 for on regardless
        // of the hours and 0 for off.
        s.autoUpdate = 2;
        s.noWeekends = true;
    }
    // Derives the updates-on state for a start time without running a tick. The first tick
    // afterwards is compared with this state, which decides whether it sees an opening or a close.
    void StartAt(SchedTime t)
    {
        fake.now = t;
        sched.UpdateAutoState(s);
    }
    void TickAt(SchedTime t)
    {
        fake.now = t;
        // Cleared before the tick, so the log holds the calls of this tick alone; the scheduler's
        // own state carries over from earlier ticks.
        fake.log.clear();
        sched.OnTimer(s);
    }

    Fake fake;
    CAlertState alerts;
    SchedulerSettings s;
    // Built from fake and alerts, so it has to be declared after them: members are constructed in
    // declaration order and destroyed in reverse.
    COneSecondScheduler sched{fake, fake, fake, alerts};
};

using V = std::vector<std::string>;

}  // namespace

TEST(MarketHoursTest, WindowTable)
{
    // Hour, minute and weekend are plain inputs, so these rows need no clock or time zone. A close
    // earlier than the open means a window across midnight: with 22:00 to 06:00, 23:00 and 05:59
    // are inside, 21:59 and 06:01 outside. Only four zeros lift the limit; 10:00 to 10:00 is an
    // ordinary window one minute long.
    struct Case {
        MarketHours h;
        int hour, minute;
        bool weekend, noWeekends, open;
        const char* why;
    } cases[] = {
        {{9, 45, 16, 30}, 9, 44, false, true, false, "one minute before the open"},
        {{9, 45, 16, 30}, 9, 45, false, true, true, "the opening minute is inside"},
        {{9, 45, 16, 30}, 16, 30, false, true, true, "the closing minute is inside"},
        {{9, 45, 16, 30}, 16, 31, false, true, false, "one minute after the close"},
        {{9, 45, 16, 30}, 12, 0, true, true, false, "weekend with the weekend rule"},
        {{9, 45, 16, 30}, 12, 0, true, false, true, "weekend without the weekend rule"},
        {{22, 0, 6, 0}, 23, 0, false, true, true, "overnight window, before midnight"},
        {{22, 0, 6, 0}, 5, 59, false, true, true, "overnight window, after midnight"},
        {{22, 0, 6, 0}, 6, 1, false, true, false, "overnight window, just after the close"},
        {{22, 0, 6, 0}, 21, 59, false, true, false, "overnight window, just before the open"},
        {{0, 0, 0, 0}, 3, 17, false, true, true, "00:00-00:00 is no limit"},
        {{0, 0, 0, 0}, 3, 17, true, true, false, "no limit still honours the weekend rule"},
        {{10, 0, 10, 0}, 10, 0, false, true, true, "open = close is a one-minute window"},
        {{10, 0, 10, 0}, 10, 1, false, true, false, "and only one minute"},
        {{0, 0, 6, 0}, 0, 0, false, true, true, "open at midnight is not the no-limit case"},
        {{0, 0, 6, 0}, 6, 1, false, true, false, "open at midnight, after the close"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsMarketOpenAt(c.h, c.hour, c.minute, c.weekend, c.noWeekends), c.open) << c.why;
}

TEST(CountdownTextTest, Table)
{
    const NextDue ibm{nullptr, "IBM", 0};
    // Copies the IBM entry and changes only the seconds, so the rows differ in nothing but the
    // time left.
    auto due = [&](std::int64_t secs) {
        NextDue d = ibm;
        d.seconds = secs;
        return std::optional<NextDue>(d);
    };
    // The rows fix the precedence: off wins over stopped, and stopped wins over a symbol that is
    // due. 3725 seconds show as 01:02:05, and below an hour the hours are left out. 25 hours show
    // as 01:00:00 because whole days are dropped, and an overdue symbol shows zero. The connection
    // matters only when the dial-up flag is set, hence "Nothing to update" in the last row.
    struct Case {
        bool on, stopped, symbols;
        std::optional<NextDue> next;
        bool ras, connected;
        const char* text;
    } cases[] = {
        {false, true, false, std::nullopt, false, true, "Updates are off"},
        {true, true, true, due(5), false, true, "Updates are stopped"},
        {true, false, false, std::nullopt, false, true, "No symbols"},
        {true, false, true, due(3600 + 120 + 5), false, true, "Next Update: IBM (01:02:05)"},
        {true, false, true, due(59), false, true, "Next Update: IBM (00:59)"},
        {true, false, true, due(25 * 3600), false, true, "Next Update: IBM (01:00:00)"},
        {true, false, true, due(-7), false, true, "Next Update: IBM (00:00)"},
        {true, false, true, std::nullopt, true, false, "Not connected"},
        {true, false, true, std::nullopt, true, true, "Nothing to update"},
        {true, false, true, std::nullopt, false, false, "Nothing to update"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountdownText(c.on, c.stopped, c.symbols, c.next, c.ras, c.connected), c.text);

    // A symbol is document text: a '%' in it is shown, never taken as a format.
    NextDue odd{nullptr, "A%sB%n", 61};
    EXPECT_EQ(CountdownText(true, false, true, odd, false, true), "Next Update: A%sB%n (01:01)");
}

TEST_F(SchedulerTest, OrderOfWorkInOneTick)
{
    // Market open at start, so the tick at 16:31 sees the close; a request is active and a
    // flashing alert repeats.
    s.displayTicker = true;
    // The second value turns repetition on and the third is the interval in seconds. Flash repeats
    // even with the second value at zero, as the repetition table below also expects.
    s.alerts = {ALERT_FLASH, 0, 60};
    StartAt(Local(3, 16, 0));
    ASSERT_TRUE(sched.UpdatesOn());
    alerts.Notify(true, s.alerts);
    // Timeouts are checked only while requests are active, so without this the CheckTimeouts entry
    // would be absent.
    fake.activeRequests = true;

    TickAt(Local(3, 16, 31));
    // The full log is compared here, not Work(), to pin the ticker and countdown positions too.
    // History is saved before the network step, and that step already gets updates off, so no
    // QueueDueSymbols follows the dispatch.
    EXPECT_EQ(fake.log, (V{"ShowTicker 1", "CheckTimeouts 60", "SaveEndOfDayHistory",
                           "DispatchNextUpdate", "FireAlert", "Countdown"}));
    EXPECT_FALSE(sched.UpdatesOn());
    // The countdown is made last and so shows the state this same tick has just changed to.
    EXPECT_EQ(fake.countdown, "Updates are off");

    // With the file missing, the stop comes right after the clock, before everything else.
    sched.SetServerParamsMissing(true);
    TickAt(Local(3, 16, 32));
    // The close was handled one tick earlier, so no second SaveEndOfDayHistory appears.
    // CheckTimeouts still does, because the fake's CloseAllClients only logs and leaves
    // activeRequests set.
    EXPECT_EQ(fake.log, (V{"ShowTicker 1", "CloseAllClients", "EmptyQueue", "Status Idle",
                           "CheckTimeouts 60", "DispatchNextUpdate", "FireAlert", "Countdown"}));
}

TEST_F(SchedulerTest, NoDocumentDoesNothing)
{
    fake.hasDocument = false;
    TickAt(Local(3, 12, 0));
    // The whole log is checked, so even the ticker and countdown calls must be absent.
    EXPECT_TRUE(fake.log.empty());
}

TEST_F(SchedulerTest, EndOfDayAtCloseAndPurgeAtNextOpen)
{
    StartAt(Local(3, 12, 0));  // started while open: no purge until the next opening
    EXPECT_TRUE(sched.UpdatesOn());

    // The steps share one scheduler and depend on their order: each starts from the state the
    // previous one left. The closing minute counts to its last second, so 16:30:59 still queues
    // and 16:31:00 is the close. The night is skipped in one jump, so the opening is recognised by
    // the change of state, not by counting ticks.
    struct Step {
        SchedTime t;
        V work;
        bool on;
    } steps[] = {
        {Local(3, 12, 0, 1), {"DispatchNextUpdate", "QueueDueSymbols"}, true},
        {Local(3, 16, 30, 59), {"DispatchNextUpdate", "QueueDueSymbols"}, true},
        {Local(3, 16, 31), {"SaveEndOfDayHistory", "DispatchNextUpdate"}, false},
        {Local(3, 16, 31, 1), {"DispatchNextUpdate"}, false},  // written once
        {Local(4, 9, 44, 59), {"DispatchNextUpdate"}, false},
        {Local(4, 9, 45), {"PurgeIntradayHistory", "DispatchNextUpdate", "QueueDueSymbols"}, true},
        {Local(4, 9, 45, 1), {"DispatchNextUpdate", "QueueDueSymbols"}, true},  // purged once
    };
    for (const auto& st : steps) {
        TickAt(st.t);
        // The message gives seconds since Monday midnight; 16:31 reads as 59460.
        EXPECT_EQ(fake.Work(), st.work) << "at " << st.t - Local(3, 0, 0);
        EXPECT_EQ(sched.UpdatesOn(), st.on) << "at " << st.t - Local(3, 0, 0);
    }
}

TEST_F(SchedulerTest, StartOutsideMarketHoursWritesNoEndOfDay)
{
    // Evening start, then a weekend start with no market-hours limit: updates-on is derived
    // with the hours and the weekend known, so the first tick sees no close.
    StartAt(Local(3, 20, 0));
    EXPECT_FALSE(sched.UpdatesOn());
    TickAt(Local(3, 20, 0, 1));
    EXPECT_EQ(fake.Work(), V{"DispatchNextUpdate"});

    s.market = {0, 0, 0, 0};
    // The same scheduler is started again on a Saturday. With no hours limit, the weekend rule
    // alone keeps updates off.
    StartAt(Local(8, 11, 0));
    EXPECT_FALSE(sched.UpdatesOn());
    TickAt(Local(8, 11, 0, 1));
    EXPECT_EQ(fake.Work(), V{"DispatchNextUpdate"});

    // The first opening after such a start purges (purge-pending starts set).
    TickAt(Local(10, 0, 0));
    // Monday midnight ends the weekend, and without an hours limit that moment is already the
    // opening, so the purge comes before the first dispatch.
    EXPECT_EQ(fake.Work(), (V{"PurgeIntradayHistory", "DispatchNextUpdate", "QueueDueSymbols"}));
}

TEST_F(SchedulerTest, AutoUpdateAlwaysAndTheWeekendRule)
{
    // The 09:45 to 16:30 window from SetUp stays in the settings, but 03:00 is well outside it,
    // which shows that this mode ignores the hours.
    s.autoUpdate = 1;
    s.noWeekends = false;
    StartAt(Local(8, 3, 0));  // Saturday night: on, no market limit
    EXPECT_TRUE(sched.UpdatesOn());
    TickAt(Local(8, 3, 0, 1));
    EXPECT_EQ(fake.Work(), (V{"DispatchNextUpdate", "QueueDueSymbols"}));

    // Settings are passed with the tick, so this change takes effect at the next one without a new
    // StartAt.
    s.noWeekends = true;
    TickAt(Local(8, 3, 0, 2));
    EXPECT_FALSE(sched.UpdatesOn());
    // Switching off through the weekend rule in this mode is not a market close, so no end-of-day
    // history is written.
    EXPECT_EQ(fake.Work(), V{"DispatchNextUpdate"});
    TickAt(Local(10, 3, 0));  // Monday
    EXPECT_TRUE(sched.UpdatesOn());

    s.autoUpdate = 0;
    StartAt(Local(10, 12, 0));
    TickAt(Local(10, 12, 0, 1));
    EXPECT_FALSE(sched.UpdatesOn());
    EXPECT_EQ(fake.Work(), V{"DispatchNextUpdate"});
}

TEST_F(SchedulerTest, MissingServerParametersKeepUpdatesOffWithoutTouchingTheSetting)
{
    // Set before the start, so the derived state is off from the beginning and the first tick has
    // no close to handle.
    sched.SetServerParamsMissing(true);
    StartAt(Local(3, 12, 0));
    EXPECT_FALSE(sched.UpdatesOn());
    for (SchedTime t : {Local(3, 12, 0, 1), Local(4, 9, 45)}) {  // even across an opening
        TickAt(t);
        // Closing the clients and emptying the queue are repeated on both ticks, not done once.
        // The second tick falls on an opening, yet nothing is purged because updates stay off.
        EXPECT_EQ(fake.Work(),
                  (V{"CloseAllClients", "EmptyQueue", "Status Idle", "DispatchNextUpdate"}));
        EXPECT_FALSE(sched.UpdatesOn());
        EXPECT_TRUE(sched.Stopped());
    }
    EXPECT_EQ(s.autoUpdate, 2);  // what is saved at exit stays the user's choice
}

TEST_F(SchedulerTest, TimeoutsOnlyWithActiveRequestsAndANonZeroTimeout)
{
    StartAt(Local(3, 12, 0));
    fake.activeRequests = true;
    // Zero switches the timeout check off even though a request is active. The next tick reverses
    // the two conditions, and only the third meets both.
    s.inactivityTimeout = 0;
    TickAt(Local(3, 12, 0, 1));
    EXPECT_EQ(fake.Work(), (V{"DispatchNextUpdate", "QueueDueSymbols"}));
    s.inactivityTimeout = 30;
    fake.activeRequests = false;
    TickAt(Local(3, 12, 0, 2));
    EXPECT_EQ(fake.Work(), (V{"DispatchNextUpdate", "QueueDueSymbols"}));
    fake.activeRequests = true;
    TickAt(Local(3, 12, 0, 3));
    EXPECT_EQ(fake.Work(), (V{"CheckTimeouts 30", "DispatchNextUpdate", "QueueDueSymbols"}));
}

TEST_F(SchedulerTest, StoppedQueuesNothingButStillDispatches)
{
    StartAt(Local(3, 12, 0));
    sched.SetStopped(true);
    TickAt(Local(3, 12, 0, 1));
    EXPECT_EQ(fake.Work(), V{"DispatchNextUpdate"});
    // Off would win over stopped in this text, so it also shows that stopping leaves the
    // updates-on state alone.
    EXPECT_EQ(fake.countdown, "Updates are stopped");
}

TEST_F(SchedulerTest, ReentrantTickStartsNoNetworkWork)
{
    // A dispatch that opens a credentials prompt: its nested event loop fires the timer again.
    // That tick, and any tick while a modal dialog is open, only moves the clock.
    StartAt(Local(3, 12, 0));
    // With a request active and updates on, a nested tick that did its work would add entries to
    // the log, which the comparison after TickAt would catch.
    fake.activeRequests = true;
    fake.next = NextDue{nullptr, "IBM", 61};
    bool nested = false;
    fake.onDispatch = [&] {
        // Should a nested tick dispatch after all, the hook returns here instead of recursing
        // without end, and the extra log entry fails the test.
        if (nested)
            return;
        nested = true;
        // The clock moves on while the outer tick is still in progress, so the time seen by the
        // nested tick can be told from the outer one.
        fake.now = Local(3, 12, 0, 2);
        sched.EnterModal();
        sched.OnTimer(s);
        sched.LeaveModal();
        fake.onDispatch = nullptr;
        // Even without the modal mark, a tick inside a tick does no work.
        sched.OnTimer(s);
    };
    TickAt(Local(3, 12, 0, 1));
    EXPECT_EQ(fake.Work(), (V{"CheckTimeouts 60", "DispatchNextUpdate", "QueueDueSymbols"}));
    // The outer tick began at second 1 and the nested one stored second 2; the outer tick must not
    // put the older time back when it finishes.
    EXPECT_EQ(sched.CurrentTime(), Local(3, 12, 0, 2));
    EXPECT_EQ(fake.countdown, "Next Update: IBM (01:01)");

    // This time the modal mark is set outside any tick, so it alone has to hold back the work.
    sched.EnterModal();
    TickAt(Local(3, 12, 0, 3));
    EXPECT_EQ(fake.Work(), V{});
    sched.LeaveModal();
    TickAt(Local(3, 12, 0, 4));
    EXPECT_EQ(fake.Work(), (V{"CheckTimeouts 60", "DispatchNextUpdate", "QueueDueSymbols"}));
}

TEST_F(SchedulerTest, AlertRepetitionByType)
{
    StartAt(Local(3, 12, 0));
    struct Case {
        AlertSettings a;
        int ticks;
        int fired;
        const char* why;
    } cases[] = {
        {{ALERT_FLASH, 0, 60}, 5, 5, "flash repeats every tick"},
        {{ALERT_TOTOP, 1, 1}, 5, 0, "bring to top never repeats"},
        {{ALERT_BEEP, 0, 2}, 5, 0, "beep once"},
        {{ALERT_BEEP, 1, 2}, 5, 2, "beep every 2 seconds"},
        {{ALERT_WAVE, 1, 60}, 120, 2, "wave every 60 seconds"},
        {{7, 1, 1}, 5, 0, "unknown type does nothing"},
    };
    // A new alert state and scheduler for each row keep an interval begun in one row from counting
    // in the next. The clock also goes back to 12:01:00 for each row.
    for (const auto& c : cases) {
        CAlertState state;
        // This only puts the state into alert. The type and interval under test come from
        // s.alerts, which is passed with the tick.
        state.Notify(true, {ALERT_BEEP, 0, 60});
        COneSecondScheduler sc(fake, fake, fake, state);
        s.alerts = c.a;
        int fired = 0;
        for (int i = 0; i < c.ticks; ++i) {
            fake.log.clear();
            // One second per tick: five ticks at an interval of 2 give two alerts, and 120 ticks
            // at 60 also give two.
            fake.now = Local(3, 12, 1) + i;
            sc.OnTimer(s);
            for (const auto& l : fake.log)
                fired += (l == "FireAlert");
        }
        EXPECT_EQ(fired, c.fired) << c.why;
    }
}

TEST_F(SchedulerTest, AlertsRepeatWhileAModalDialogIsOpen)
{
    // A prompt left open does no network work, but a symbol in alert keeps blinking.
    StartAt(Local(3, 12, 0));
    s.alerts = {ALERT_FLASH, 0, 60};
    alerts.Notify(true, s.alerts);
    sched.EnterModal();
    TickAt(Local(3, 12, 0, 1));
    // Noon on a Monday is inside the market hours, so only the modal mark keeps the dispatch away.
    EXPECT_EQ(fake.Work(), V{"FireAlert"});
    sched.LeaveModal();
}
