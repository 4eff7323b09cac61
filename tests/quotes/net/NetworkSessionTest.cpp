// The network session with a fake dial-up service and fake clients: when the network comes up,
// dialling and its credentials, the dial time-out, the idle hang-up, connections of other
// programs, state texts, and ticks that arrive while a prompt is open.
#include "quotes/net/NetworkSession.h"

#include "platform/DialUpFake.h"
#include "quotes/UpdateStrings.h"
#include "tests/fakes/UpdateFakes.h"

#include <gtest/gtest.h>

using namespace tickora;

namespace {

// Puts a real session between the base fixture's scheduler and a fake dial-up service. The base
// and the dial-up fake are constructed before the session, which is handed references to them.
struct SessionFixture : UpdateFixture {
    CDialUpFake dialup;
    CNetworkSession session{scheduler, settings, dialup, clock};
    SessionFixture()
    {
        // Makes the real session the scheduler's network port, so queueing a symbol reaches it.
        // Dial-up is not switched on here; tests that need it set m_bRasEnabled themselves.
        scheduler.SetPorts({&session, &frame, &parser});
        settings.m_nRasCloseTimeout = 5;
        settings.m_strRasConnection = "ISP";
        settings.m_strRasUserName = "joe";
        settings.m_strRasPassword = "pw";
    }
    // Moves the clock before the call, so the session already sees the new time. Tests that need
    // an exact moment set the clock and call OnTick directly.
    void Tick(Time64 seconds = 1)
    {
        clock.now += seconds;
        session.OnTick(true, false);
    }
};

// Bringing the network up and fetching take two ticks: queueing only marks a connection as wanted,
// the first tick starts the session, and the second sends the request.
TEST(NetworkSession, WithoutDialUpTheFirstSymbolStartsTheSessionAndTheNextTickFetches)
{
    SessionFixture f;
    int toldFirst = 0, toldSecond = 0;
    f.session.SetNetworkNotify([&] { ++toldFirst; });
    f.session.SetNetworkNotify([&] { ++toldSecond; });  // only the last one is told
    f.scheduler.QueueSymbol(f.Add("IBM"));
    EXPECT_TRUE(f.session.IsConnectPending());
    f.Tick();
    EXPECT_TRUE(f.session.IsNetworkUp());
    EXPECT_TRUE(f.factory.made.empty()) << "the request waits for the next tick";
    f.Tick();
    EXPECT_EQ(f.factory.made.size(), 1u);
    // Reconnecting must not call the listener again: it was told when the session first came up,
    // and that one call is all it gets.
    f.session.ReconnectNetwork();
    f.Tick();
    EXPECT_EQ(toldFirst, 0);
    EXPECT_EQ(toldSecond, 1) << "told once";
    EXPECT_TRUE(f.dialup.dials.empty());
}

TEST(NetworkSession, WithoutADialUpServiceTheNetworkIsUsedAsItIs)
{
    SessionFixture f;
    f.settings.m_bRasEnabled = true;
    // Dial-up is enabled in the settings but the service is absent. The session must then behave
    // as if dial-up were off and not wait for a dial that cannot happen.
    f.dialup.available = false;  // no NetworkManager on this machine
    f.scheduler.QueueSymbol(f.Add("IBM"));
    f.Tick();
    EXPECT_TRUE(f.session.IsNetworkUp());
    f.Tick();
    EXPECT_EQ(f.factory.made.size(), 1u) << "fetched as without dial-up";
    EXPECT_TRUE(f.dialup.dials.empty());
    EXPECT_GE(f.dialup.polls, 2) << "still polled, so a service that appears is found";
}

TEST(NetworkSession, DialsThenStartsWhenConnected)
{
    SessionFixture f;
    f.settings.m_bRasEnabled = true;
    f.scheduler.QueueSymbol(f.Add("IBM"));
    f.Tick();
    ASSERT_EQ(f.dialup.dials.size(), 1u);
    EXPECT_EQ(f.dialup.dials[0].entry, "ISP");
    EXPECT_EQ(f.dialup.dials[0].user, "joe");
    EXPECT_TRUE(f.session.IsDialledByUs());
    // The start time is what the dial time-out counts from. It is set by the tick that dials and
    // goes back to 0 once connected, so a finished dial cannot time out.
    EXPECT_EQ(f.session.DialStartTime(), f.clock.now);
    f.Tick();
    EXPECT_EQ(f.dialup.dials.size(), 1u) << "no second dial while one is under way";
    // The fake keeps its set of connected entries apart from the events it fires, so tests set
    // both, the entry first. The session comes up inside Fire; only the fetch waits for a tick.
    f.dialup.connected.insert("ISP");
    f.dialup.Fire(DIALSTATE_CONNECTED);
    EXPECT_TRUE(f.status.Saw("Connected"));
    EXPECT_TRUE(f.session.IsNetworkUp());
    EXPECT_EQ(f.session.DialStartTime(), 0);
    f.Tick();
    EXPECT_EQ(f.factory.made.size(), 1u);
    EXPECT_GE(f.dialup.polls, 3) << "states polled once per tick";
}

TEST(NetworkSession, MissingCredentialsArePromptedForThisDialOnly)
{
    struct Case {
        bool ok;
        std::size_t dials;
        const char* why;
    } cases[] = {
        {true, 1, "typed values dial"},
        {false, 0, "cancel: nothing dialled, queue dropped"},
    };
    for (const auto& c : cases) {
        SessionFixture f;
        f.settings.m_bRasEnabled = true;
        // An empty password is enough to bring up the prompt, even though the user name is known
        // and offered as the preset.
        f.settings.m_strRasPassword.clear();
        bool prompting = false;
        f.session.SetDialPrompt([&](std::string& user, std::string& password) {
            // Sampled inside the callback, because the scheduler must count as prompting while the
            // dialog is open; that state is what keeps ticks from a nested event loop from
            // dialling again.
            prompting = f.scheduler.IsPrompting();
            EXPECT_EQ(user, "joe") << "preset";
            user = "typed";
            password = "secret";
            return c.ok;
        });
        f.scheduler.QueueSymbol(f.Add("IBM"));
        f.Tick();
        EXPECT_TRUE(prompting) << c.why;
        ASSERT_EQ(f.dialup.dials.size(), c.dials) << c.why;
        if (c.ok) {
            EXPECT_EQ(f.dialup.dials[0].password, "secret") << c.why;
        } else {
            EXPECT_TRUE(f.scheduler.GetQueue().empty()) << c.why;
        }
        EXPECT_TRUE(f.settings.m_strRasPassword.empty()) << c.why << ": never stored";
    }
}

TEST(NetworkSession, DialTimeoutIsAtLeastTwoMinutesAndIdleHangUpFollowsTheSetting)
{
    SessionFixture f;
    f.settings.m_bRasEnabled = true;
    f.settings.m_bRasClose = true;
    // One minute, which the two time-outs treat differently. The dial time-out has a floor of two
    // minutes, so nothing happens at 119 seconds and the hang-up comes at 120. The idle hang-up
    // uses the setting as it is: 59 seconds is too early, 60 closes the line.
    f.settings.m_nRasCloseTimeout = 1;
    f.scheduler.QueueSymbol(f.Add("IBM"));
    f.Tick();
    const Time64 dialled = f.clock.now;
    f.clock.now = dialled + 119;
    f.session.OnTick(true, false);
    EXPECT_EQ(f.dialup.hangUps, 0);
    f.clock.now = dialled + 120;
    f.session.OnTick(true, false);
    EXPECT_EQ(f.dialup.hangUps, 1) << "given up after 2 minutes";
    EXPECT_TRUE(f.session.IsConnectPending());
    f.Tick();
    EXPECT_EQ(f.dialup.dials.size(), 2u) << "and dialled again";

    f.dialup.connected.insert("ISP");
    f.dialup.Fire(DIALSTATE_CONNECTED);
    const Time64 active = f.clock.now;
    f.clock.now = active + 59;
    // This tick must not count as activity. The idle time still runs from the moment of
    // connecting, so the hang-up comes one second later.
    f.session.OnTick(false, false);
    EXPECT_EQ(f.dialup.hangUps, 1);
    f.clock.now = active + 60;
    f.session.OnTick(false, false);
    EXPECT_EQ(f.dialup.hangUps, 2) << "idle for a minute";
    EXPECT_TRUE(f.status.Saw("Inactivity timeout; closing dial-up connection."));
    EXPECT_FALSE(f.session.IsSocketsStarted());
}

TEST(NetworkSession, AnotherProgramsConnectionIsNeverHungUp)
{
    SessionFixture f;
    f.settings.m_bRasEnabled = true;
    f.settings.m_bRasClose = true;
    // The entry is already up before the first tick, so the session uses it without dialling and
    // does not own it. Neither an idle hour, far beyond the time-out, nor Shutdown may then close
    // it.
    f.dialup.active.insert("ISP");
    f.dialup.connected.insert("ISP");
    f.scheduler.QueueSymbol(f.Add("IBM"));
    f.Tick();
    EXPECT_TRUE(f.dialup.dials.empty());
    EXPECT_TRUE(f.session.IsNetworkUp());
    f.Tick(3600);
    f.session.Shutdown();
    EXPECT_EQ(f.dialup.hangUps, 0);
}

TEST(NetworkSession, DisconnectDropsEverything)
{
    SessionFixture f;
    f.settings.m_bRasEnabled = true;
    // One connection and one symbol per request leave A in flight and B still queued when the line
    // drops, so both the running client and the waiting queue are seen to be cleared.
    f.settings.m_nMaxConnections = 1;
    f.settings.m_bMultiQuote = false;
    f.dialup.connected.insert("ISP");
    f.scheduler.QueueSymbol(f.Add("A"));
    f.scheduler.QueueSymbol(f.Add("B"));
    f.Tick();
    f.Tick();
    ASSERT_EQ(f.scheduler.GetActiveClientCount(), 1);
    f.dialup.connected.clear();
    f.dialup.Fire(DIALSTATE_DISCONNECTED, 692);
    EXPECT_EQ(f.scheduler.GetActiveClientCount(), 0);
    EXPECT_TRUE(f.scheduler.GetQueue().empty());
    EXPECT_FALSE(f.session.IsSocketsStarted());
    EXPECT_TRUE(f.status.Saw("fake error 692"));
    EXPECT_EQ(f.session.DialStartTime(), f.clock.now) << "692: the dial time-out redials";
}

TEST(NetworkSession, StateTexts)
{
    // The codes have gaps: 17 and 19 are named but 18 is not, and it gets the same fallback text
    // as -1. The rows from 0x1001 on lie outside the low run of codes and have texts of their own.
    struct Case {
        int state;
        const char* text;
    } cases[] = {
        {0, "Opening communications port"},
        {17, "Waiting for callback"},
        {18, "Undefined error"},
        {19, "Starting authentication"},
        {21, "Logging on to the network"},
        {0x1001, "Retry authentication"},
        {DIALSTATE_CONNECTED, "Connected"},
        {DIALSTATE_DISCONNECTED, "Disconnected"},
        {-1, "Undefined error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateString(CNetworkSession::GetRasStateTextId(c.state)), c.text) << c.state;
}

TEST(NetworkSession, TickDuringAPromptDoesNothing)
{
    SessionFixture f;
    f.settings.m_bRasEnabled = true;
    f.scheduler.QueueSymbol(f.Add("IBM"));
    {
        // Stands for an open dialog until the block ends. Ticks inside it must leave the wanted
        // connection pending, so that the first tick afterwards dials.
        CUpdateScheduler::PromptScope scope(f.scheduler);
        f.Tick();
        f.Tick();
        EXPECT_TRUE(f.dialup.dials.empty()) << "no dial from a nested loop";
        EXPECT_FALSE(f.session.EnsureNetwork());
    }
    f.Tick();
    EXPECT_EQ(f.dialup.dials.size(), 1u);
}

TEST(NetworkSession, ConnectionThatComesUpDuringAPromptIsUsedAfterIt)
{
    SessionFixture f;
    f.settings.m_bRasEnabled = true;
    f.scheduler.QueueSymbol(f.Add("IBM"));
    f.Tick();
    ASSERT_EQ(f.dialup.dials.size(), 1u);
    {
        CUpdateScheduler::PromptScope scope(f.scheduler);
        f.dialup.connected.insert("ISP");
        // The connected event arrives while the prompt is open and is not repeated later. The next
        // tick must find the line up by itself; dialling again would be wrong.
        f.dialup.Fire(DIALSTATE_CONNECTED);
        EXPECT_FALSE(f.session.IsSocketsStarted()) << "nothing starts inside the prompt";
    }
    f.Tick();
    EXPECT_TRUE(f.session.IsNetworkUp()) << "the tick after the prompt starts the session";
    f.Tick();
    EXPECT_EQ(f.factory.made.size(), 1u) << "and the waiting symbol is fetched";
    EXPECT_EQ(f.dialup.dials.size(), 1u) << "without a second dial";
}

TEST(NetworkSession, QueueingManySymbolsNeverPollsPerSymbol)
{
    SessionFixture f;
    f.settings.m_bRasEnabled = true;
    for (int i = 0; i < 200; ++i)
        f.Add("S" + std::to_string(i));
    // Each queued symbol asks for the network, so polling there would cost 200 queries of the
    // dial-up service. The states are read on the tick instead, once for the whole queue.
    f.scheduler.QueueAllSymbols();
    EXPECT_EQ(f.dialup.polls, 0);
    f.Tick();
    EXPECT_EQ(f.dialup.polls, 1);
}

}  // namespace
