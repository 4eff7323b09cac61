// The update queue and request scheduler with fake clients: what gets queued, how queued
// symbols are batched per service within the connection limit, the hold after a failure, the
// update times, the time-out sweep and the deferred deletion of finished clients.
#include "tests/fakes/UpdateFakes.h"

#include "model/Hints.h"
#include "quotes/UpdateStrings.h"

#include <gtest/gtest.h>

using namespace tickora;

namespace {

constexpr int kYahoo = 8;        // Mms 10, no minimum interval
constexpr int kPcQuote = 0;      // Mms 10, "mu" 5
constexpr int kStockCenter = 1;  // Mms 1

// Feeds the queue symbols that must be refused next to ones that must be kept, then starts one
// request to show that a symbol being fetched counts as neither queued nor queueable.
TEST(UpdateQueue, WhatIsQueued)
{
    UpdateFixture f;
    CStockInfo* cash = f.Add("@CASH");
    CStockInfo* at = f.Add("@");
    CStockInfo* ibm = f.Add("IBM");
    // Five calls leave two entries. "@CASH" and the null pointer are dropped without failing, and
    // the second "IBM" finds the first one already waiting. The lone "@" shows that a leading '@'
    // is not enough to make a symbol cash.
    f.scheduler.QueueSymbol(cash);
    f.scheduler.QueueSymbol(at);
    f.scheduler.QueueSymbol(ibm);
    f.scheduler.QueueSymbol(ibm);
    f.scheduler.QueueSymbol(nullptr);
    EXPECT_EQ(f.QueueTexts(), (std::vector<std::string>{"@", "IBM"}))
        << "cash never, '@' alone yes, twice once";
    EXPECT_EQ(ibm->m_tQueued, f.clock.now);

    // With multi-quote off the dispatch takes only the head of the queue, so "@" leaves and "IBM"
    // moves up to index 0. With batching on, both symbols could go out together and nothing would
    // be left to look up.
    f.settings.m_bMultiQuote = false;
    ASSERT_TRUE(f.scheduler.DispatchNextUpdate());  // "@" is now being fetched
    f.scheduler.QueueSymbol(at);
    EXPECT_EQ(f.QueueTexts(), (std::vector<std::string>{"IBM"}))
        << "a symbol in a request is not queued";
    EXPECT_EQ(f.scheduler.FindClientForSymbol(at), f.factory.made[0]);
    EXPECT_EQ(f.scheduler.FindInQueue(ibm), 0);
    EXPECT_EQ(f.scheduler.FindInQueue(at), -1);
}

// Two separate conditions stop a dispatch here. A network that is down costs one connect request
// when a symbol is queued and one reconnect when a dispatch is tried, while sockets that were
// never started stop the dispatch before it asks for anything.
TEST(UpdateQueue, QueueingAsksForTheNetworkWhenItIsDown)
{
    UpdateFixture f;
    f.network.up = false;
    f.scheduler.QueueSymbol(f.Add("IBM"));
    EXPECT_EQ(f.network.connectRequests, 1);
    EXPECT_FALSE(f.scheduler.DispatchNextUpdate());
    EXPECT_EQ(f.network.reconnects, 1);
    // The network is still down at this point, so the reconnect count staying at 1 proves that the
    // started flag is tested before the up flag.
    f.network.started = false;
    EXPECT_FALSE(f.scheduler.DispatchNextUpdate());
    EXPECT_EQ(f.network.reconnects, 1) << "without sockets nothing happens at all";
    EXPECT_TRUE(f.factory.made.empty());
}

// Mode 0 means updated by hand, and mode 1 means the symbol has its own interval. Only the former
// is left out, so "DD" is queued beside "AA". "CC" is skipped through its pending flag alone,
// although no client exists for it.
TEST(UpdateQueue, UpdateAllSkipsManualCashAndBusySymbols)
{
    UpdateFixture f;
    f.Add("AA");
    f.Add("BB")->m_nUpdateMode = 0;
    f.Add("@USD");
    f.Add("CC")->m_bRequestPending = true;  // held by an edit
    f.Add("DD")->m_nUpdateMode = 1;
    f.scheduler.QueueAllSymbols();
    EXPECT_EQ(f.QueueTexts(), (std::vector<std::string>{"AA", "DD"}));
}

// The queue reads Y0 to Y21, P1, Y22, Y23, P2, Y24. Each dispatch takes the service of the head
// symbol and gathers up to ten of that service from the whole queue, stepping over the others.
TEST(UpdateDispatch, BatchesPerServiceAndKeepsOthersInOrder)
{
    UpdateFixture f;
    // Three requests are active at once below, so the limit has to be above two or the later
    // batches would be put back.
    f.settings.m_nMaxConnections = 5;
    for (int i = 0; i < 25; ++i) {
        f.Add("Y" + std::to_string(i), kYahoo);
        // Inside the last batch's stretch: the head stays a Yahoo! symbol until the end.
        if (i == 21)
            f.Add("P1", kPcQuote);
        if (i == 23)
            f.Add("P2", kPcQuote);
    }
    f.scheduler.QueueAllSymbols();
    // The batches are Y0 to Y9, Y10 to Y19, and then Y20 to Y24. The last one reaches past P1 and
    // P2, which stay behind in their own order. A batch that stopped at the first foreign symbol
    // would hold just Y20 and Y21.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(f.scheduler.DispatchNextUpdate());
    EXPECT_EQ(f.factory.BatchSizes(), (std::vector<std::size_t>{10, 10, 5}));
    EXPECT_EQ(f.QueueTexts(), (std::vector<std::string>{"P1", "P2"}));
    for (auto* c : f.factory.made)
        EXPECT_TRUE(c->m_bMultiSymbol);
    EXPECT_EQ(f.factory.made[1]->RequestSymbols().front()->m_strSymbol, "Y10");
    // The pending flag is set on each member of the batch and not just on the first, because it is
    // what keeps a symbol from being queued again while it is being fetched.
    for (CStockInfo* s : f.factory.made[0]->RequestSymbols())
        EXPECT_TRUE(s->m_bRequestPending);
}

// Either a service limit of 1 or the multi-quote setting turned off is enough to force single
// requests. The first case leaves the setting on, and the second uses a service that would accept
// ten.
TEST(UpdateDispatch, OneSymbolPerRequestWhereTheServiceOrSettingsSaySo)
{
    struct Case {
        int server;
        bool multiquote;
        const char* why;
    } cases[] = {
        {kStockCenter, true, "service limit 1"},
        {kYahoo, false, "multiquote off"},
    };
    for (const auto& c : cases) {
        // A new fixture for each case gives an empty queue and an empty list of made clients, so
        // the indexes and sizes below do not carry over from the case before.
        UpdateFixture f;
        f.settings.m_nMaxConnections = 5;
        f.settings.m_bMultiQuote = c.multiquote;
        for (const char* s : {"A", "B", "C"})
            f.Add(s, c.server);
        f.scheduler.QueueAllSymbols();
        f.scheduler.DispatchNextUpdate();
        f.scheduler.DispatchNextUpdate();
        EXPECT_EQ(f.factory.BatchSizes(), (std::vector<std::size_t>{1, 1})) << c.why;
        EXPECT_FALSE(f.factory.made[0]->m_bMultiSymbol) << c.why;
        EXPECT_EQ(f.QueueTexts(), (std::vector<std::string>{"C"})) << c.why;
    }
}

// Covers the refused request twice, first with a single symbol and then with a batch. The client
// for "A" is never finished, so it holds the one allowed connection to the end of the test.
TEST(UpdateDispatch, ConnectionLimitPutsTheSymbolsBackAtTheHead)
{
    UpdateFixture f;
    f.settings.m_nMaxConnections = 1;
    f.settings.m_bMultiQuote = false;
    for (const char* s : {"A", "B", "C"})
        f.Add(s, kStockCenter);
    f.scheduler.QueueAllSymbols();
    f.scheduler.DispatchNextUpdate();
    // The return value is true although no client was made. It therefore can't be read as "a
    // request was started"; the number of made clients tells that.
    EXPECT_TRUE(f.scheduler.DispatchNextUpdate());
    EXPECT_EQ(f.factory.made.size(), 1u);
    EXPECT_EQ(f.QueueTexts(), (std::vector<std::string>{"B", "C"}));

    f.settings.m_bMultiQuote = true;
    for (const char* s : {"D", "E"})
        f.Add(s, kYahoo);
    // "A" is skipped because it is pending, and "B" and "C" are already waiting, so this only
    // appends "D" and "E". Removing "B" and "C" afterwards leaves a queue whose head starts a
    // batch of two.
    f.scheduler.QueueAllSymbols();
    f.scheduler.RemoveFromQueue(f.doc.GetSymbol(f.doc.FindSymbol("B")));
    f.scheduler.RemoveFromQueue(f.doc.GetSymbol(f.doc.FindSymbol("C")));
    f.scheduler.DispatchNextUpdate();
    EXPECT_EQ(f.QueueTexts(), (std::vector<std::string>{"D", "E"}))
        << "a refused batch goes back whole, in order";
}

// The hold applies whether symbols are batched or fetched one per request.
class UpdateHold : public ::testing::TestWithParam<bool> {};

// The failed service belongs to the head symbol, and "P1" of a healthy service waits behind it.
// The queue is not searched for a service that may be asked, so nothing is started until the hold
// on the head has passed.
TEST_P(UpdateHold, HoldAfterAFailureStopsTheWholeQueue)
{
    UpdateFixture f;
    f.settings.m_nMaxConnections = 5;
    f.settings.m_bMultiQuote = GetParam();
    f.Add("Y1", kYahoo);
    f.Add("P1", kPcQuote);
    f.scheduler.QueueAllSymbols();
    const Time64 failed = f.clock.now;
    f.servers.GetServerById(kYahoo)->m_tLastFailure = failed;
    struct Step {
        Time64 after;
        std::size_t clients;
    } steps[] = {{0, 0}, {5, 0}, {6, 1}};
    for (const auto& s : steps) {
        f.clock.now = failed + s.after;
        f.scheduler.DispatchNextUpdate();
        EXPECT_EQ(f.factory.made.size(), s.clients) << "at +" << s.after << " s";
    }
    EXPECT_EQ(f.QueueTexts(), (std::vector<std::string>{"P1"}));
}

// Simulates a dead server under constant demand. The number of requests must depend on the hold
// alone and not on how many symbols are waiting or how often they are queued.
TEST_P(UpdateHold, AServerThatFailsEveryRequestIsAskedOncePerHold)
{
    UpdateFixture f;
    f.settings.m_bMultiQuote = GetParam();
    // The failure is reported from inside the client's start, so the request is already over when
    // the dispatch returns. Connections therefore never run out, and the hold is the only brake
    // being measured.
    f.factory.onStart = [&](FakeUpdateClient& c) {
        f.scheduler.FailRequest(c, IDS_UNABLE_TO_CONNECT, "quotes.test");
    };
    for (int i = 0; i < 20; ++i)
        f.Add("S" + std::to_string(i), kYahoo);
    const Time64 start = f.clock.now;
    // The ticks run from +0 to +29. The next request would be due at +30, just outside the loop,
    // which is why the count ends at five.
    for (int second = 0; second < 30; ++second) {  // 30 ticks, every symbol due on each
        f.clock.now = start + second;
        f.scheduler.QueueAllSymbols();
        f.scheduler.DispatchNextUpdate();
    }
    // One request, then one after each 5-second hold has run out (at +6, +12, +18, +24).
    EXPECT_EQ(f.factory.made.size(), 5u);
}

// Bool() runs the cases with false and then true. The lambda gives each a readable suffix, which
// googletest requires to be unique and made of plain name characters.
INSTANTIATE_TEST_SUITE_P(BatchedAndSingle, UpdateHold, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Batched" : "OnePerRequest"; });

// Follows one failure through all the state it touches: the status text, the service's failure
// time, the symbol's pending flag, the client lists and the queue. A symbol left pending here
// could not be queued again.
TEST(UpdateDispatch, FailedRequestsHoldTheServiceAndReleaseTheirSymbols)
{
    UpdateFixture f;
    CStockInfo* a = f.Add("A", kYahoo);
    f.factory.onStart = [&](FakeUpdateClient& c) {
        f.scheduler.FailRequest(c, IDS_UNABLE_TO_CONNECT, "quotes.test");
    };
    f.scheduler.QueueSymbol(a);
    EXPECT_TRUE(f.scheduler.DispatchNextUpdate());
    EXPECT_TRUE(f.status.Saw("Unable to connect to quotes.test."));
    EXPECT_EQ(f.servers.GetServerById(kYahoo)->m_tLastFailure, f.clock.now);
    EXPECT_FALSE(a->m_bRequestPending);
    // The failed client moves from the active to the finished list and is not deleted at once,
    // because the failure is reported while that same client is still being started.
    EXPECT_EQ(f.scheduler.GetActiveClientCount(), 0);
    EXPECT_EQ(f.scheduler.GetFinishedClientCount(), 1);
    EXPECT_TRUE(f.scheduler.GetQueue().empty()) << "a failed symbol is not queued again";
    EXPECT_EQ(f.views.Count(HINT_SYMBOL_STATE), 2);
}

// The result is the larger of the service minimum and the symbol's interval, in seconds. Own 2
// against a minimum of 5 gives 5 * 60 = 300, and own 20 gives 1200. Mode -1 ignores the symbol's
// own value and takes the global 15 minutes.
TEST(UpdateTimes, IntervalIsTheLongerOfServiceAndSymbol)
{
    UpdateFixture f;
    f.settings.m_nUpdateInterval = 15;
    struct Case {
        int server;
        int mode;
        int own;
        int seconds;
        const char* why;
    } cases[] = {
        {kPcQuote, 1, 2, 300, "own 2 min, service minimum 5"},
        {kPcQuote, 1, 20, 1200, "own 20 min"},
        {kPcQuote, -1, 0, 900, "global 15 min"},
        {kYahoo, 1, 1, 60, "service without minimum"},
        {77, 1, 1, 300, "unlisted service counts 5 minutes"},
    };
    for (const auto& c : cases) {
        // The symbol lives on the stack and is never added to the document, so the interval must
        // come from its fields, the settings and the service list alone.
        CStockInfo s("X");
        s.m_nQuoteServer = c.server;
        s.m_nUpdateMode = c.mode;
        s.m_nUpdateInterval = c.own;
        EXPECT_EQ(f.scheduler.GetUpdateInterval(&s), c.seconds) << c.why;
    }
}

// A symbol in error is timed from m_tError and not from its last update. A next update time of 0
// means that no update is planned, and the due check must not take it for a time long past.
TEST(UpdateTimes, SymbolsInErrorWaitForUpdateUnknown)
{
    UpdateFixture f;
    CStockInfo* s = f.Add("BAD", kYahoo);
    s->m_bError = true;
    s->m_tError = f.clock.now - 600;
    f.settings.m_nUpdateUnknown = 0;
    EXPECT_EQ(f.scheduler.GetNextUpdateTime(s), 0);
    f.scheduler.QueueDueSymbols();
    EXPECT_TRUE(f.scheduler.GetQueue().empty()) << "never retried with update_unknown 0";

    // Both rounds expect one queue entry and a restarted error time. With 10 minutes the next time
    // is now - 600 + 600, which is exactly now, so the symbol is due.
    for (bool queuedBefore : {false, true}) {
        s->m_tError = f.clock.now - 600;
        f.settings.m_nUpdateUnknown = 10;
        EXPECT_EQ(f.scheduler.GetNextUpdateTime(s), f.clock.now);
        if (queuedBefore)
            f.scheduler.QueueSymbol(s);  // "Update All" put it there already
        // The error time has to move even when the symbol is already in the queue and no entry is
        // added. Otherwise it would still count as due on the next check.
        f.scheduler.QueueDueSymbols();
        EXPECT_EQ(f.QueueTexts(), (std::vector<std::string>{"BAD"}));
        EXPECT_EQ(s->m_tError, f.clock.now)
            << "the retry is counted from this attempt; queued before: " << queuedBefore;
        // Leaves the queue empty for the second round, where the symbol is put there by hand
        // before the due check runs.
        f.scheduler.EmptyQueue();
    }
}

// All three symbols use the global interval of 900 s, since this service has no minimum. An age of
// 600 s leaves 300 s to wait, and an age of 900 s is due at once.
TEST(UpdateTimes, DueSymbolsAndTheNextOne)
{
    UpdateFixture f;
    f.settings.m_nUpdateInterval = 15;
    CStockInfo* a = f.Add("A", kYahoo);
    CStockInfo* b = f.Add("B", kYahoo);
    CStockInfo* c = f.Add("C", kYahoo);
    a->m_tLastUpdate = b->m_tLastUpdate = f.clock.now - 600;  // due in 300 s, both
    c->m_tLastUpdate = f.clock.now - 900;                     // due now
    f.Add("@CASH");
    // The odd starting value shows that the function really writes the 0 and does not leave the
    // argument alone when a symbol is already due.
    int seconds = 12345;
    EXPECT_EQ(f.scheduler.GetNextDueSymbol(&seconds), c);
    EXPECT_EQ(seconds, 0);
    f.scheduler.QueueDueSymbols();
    EXPECT_EQ(f.QueueTexts(), (std::vector<std::string>{"C"}));
    // Switching "C" to manual takes it out of the search although it is the most overdue. "A" and
    // "B" are then tied at 300 s, and document order decides.
    c->m_nUpdateMode = 0;
    EXPECT_EQ(f.scheduler.GetNextDueSymbol(&seconds), a)
        << "equal times: the first in the document";
    EXPECT_EQ(seconds, 300);

    // With updates limited to the category on view, a symbol outside it has no next update time,
    // reported as 0 just as for a symbol in error that is not retried.
    f.settings.m_bUpdateCurrentCategory = true;
    f.doc.m_nCurrentView = 150;  // a category none of them is in
    EXPECT_EQ(f.scheduler.GetNextUpdateTime(a), 0);
}

// Three clients start in the same second and differ in one respect each: silent, active a second
// later, or inside response handling. The sweeps at +60 and +100 then separate the three rules.
TEST(UpdateClients, TimeoutSweepClosesSilentRequests)
{
    UpdateFixture f;
    f.settings.m_nMaxConnections = 3;
    f.settings.m_bMultiQuote = false;
    for (const char* s : {"A", "B", "C"})
        f.Add(s, kYahoo);
    f.scheduler.QueueAllSymbols();
    for (int i = 0; i < 3; ++i)
        f.scheduler.DispatchNextUpdate();
    ASSERT_EQ(f.scheduler.GetActiveClientCount(), 3);
    const Time64 start = f.clock.now;
    f.factory.made[1]->m_tLastActivity = start + 1;  // B made progress a second later
    f.factory.made[2]->m_bInResponse = true;         // C is in its response handling
    // At +60 "A" has been silent for 60 s and is closed, "B" for 59 s and stays. "C" is as old as
    // "A" but is skipped, because closing it would pull it away from under its own handler.
    f.clock.now = start + 60;
    f.scheduler.CheckTimeouts(60);
    EXPECT_EQ(f.scheduler.GetActiveClientCount(), 2) << "exactly 60 s silent is closed; 59 is not";
    EXPECT_EQ(f.factory.made[0]->closes, 1);
    EXPECT_TRUE(f.status.Saw("Request timed out."));
    // The service is held from the moment of the sweep, not from the last sign of life of the
    // client, so a long silence does not use up the hold.
    EXPECT_EQ(f.servers.GetServerById(kYahoo)->m_tLastFailure, f.clock.now);
    f.clock.now = start + 100;
    f.scheduler.CheckTimeouts(60);
    EXPECT_EQ(f.scheduler.GetActiveClientCount(), 1) << "a client in its response survives";
    EXPECT_TRUE(f.scheduler.GetQueue().empty()) << "timed-out symbols are not queued again";
}

TEST(UpdateClients, ARequestKeptAliveByADrippingServerEndsAtItsDeadline)
{
    UpdateFixture f;
    f.settings.m_bMultiQuote = false;
    f.Add("A", kYahoo);
    f.scheduler.QueueAllSymbols();
    ASSERT_TRUE(f.scheduler.DispatchNextUpdate());
    const Time64 start = f.clock.now;
    // A byte a second: the inactivity time-out of 60 s never runs out.
    for (int second = 1; second < 180; ++second) {
        f.clock.now = start + second;
        f.factory.made[0]->m_tLastActivity = f.clock.now;
        f.scheduler.CheckTimeouts(60);
        ASSERT_EQ(f.scheduler.GetActiveClientCount(), 1) << "closed early at +" << second << " s";
    }
    // Activity is refreshed once more in this very second, so the silence is 0 s and only the age
    // of the request, 3 * 60 = 180 s, can be what closes it.
    f.clock.now = start + 180;
    f.factory.made[0]->m_tLastActivity = f.clock.now;
    f.scheduler.CheckTimeouts(60);
    EXPECT_EQ(f.scheduler.GetActiveClientCount(), 0) << "three time-outs is the whole life";
    EXPECT_TRUE(f.status.Saw("Request timed out."));
    EXPECT_EQ(f.servers.GetServerById(kYahoo)->m_tLastFailure, f.clock.now)
        << "and it holds the service";
}

// The deadline is three times the time-out, capped at 600 s but never shorter than the time-out
// itself. Zero and negative values count as 1 and give 3. For 600 the product 1800 is cut to 600,
// while for 900 the cap would fall below the time-out, so 900 stands.
TEST(UpdateClients, DeadlineIsAMultipleOfTheTimeoutWithinItsBounds)
{
    struct Case {
        int timeout;
        Time64 deadline;
    } cases[] = {
        {60, 180}, {1, 3}, {0, 3}, {-5, 3}, {200, 600}, {600, 600}, {900, 900},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RequestDeadlineSeconds(c.timeout), c.deadline) << "time-out " << c.timeout;
}

// Closing and deleting are two steps. CloseAllClients moves clients to the finished list, and
// DeleteFinishedClients frees those that are old enough and not inside a handler. Freeing a client
// whose handler is still running would leave that handler working on a dead object.
TEST(UpdateClients, FinishedClientsAreDeletedLaterNeverInsideTheirOwnHandler)
{
    UpdateFixture f;
    f.settings.m_nMaxConnections = 2;
    f.settings.m_bMultiQuote = false;
    f.Add("A", kYahoo);
    f.Add("B", kYahoo);
    f.scheduler.QueueAllSymbols();
    f.scheduler.DispatchNextUpdate();
    f.scheduler.DispatchNextUpdate();
    f.factory.made[0]->m_bInResponse = true;
    // "B" is closed in this first call and "A" only in the second, after its response flag is
    // cleared, so "B" comes before "A" in the order of closing.
    f.scheduler.CloseAllClients();
    EXPECT_EQ(f.scheduler.GetActiveClientCount(), 1) << "the client in its response stays";
    f.factory.made[0]->m_bInResponse = false;
    f.scheduler.CloseAllClients();
    ASSERT_EQ(f.scheduler.GetFinishedClientCount(), 2);

    f.clock.now += 2;
    f.scheduler.DeleteFinishedClients(3);
    EXPECT_EQ(f.scheduler.GetFinishedClientCount(), 2) << "younger than 3 s";
    f.clock.now += 1;
    // Both clients are now exactly 3 s old, which is enough. "B" is freed, while "A" is kept by
    // its handler depth and can therefore still be accessed below.
    f.factory.made[0]->m_nHandlerDepth = 1;  // A (closed last) is still inside its own notification
    f.scheduler.DeleteFinishedClients(3);
    EXPECT_EQ(f.scheduler.GetFinishedClientCount(), 1);
    f.factory.made[0]->m_nHandlerDepth = 0;
    // An age of 0 drops the waiting time but not the handler rule, so the depth has to be back at
    // 0 before this call can free "A".
    f.scheduler.DeleteFinishedClients(0);
    EXPECT_EQ(f.scheduler.GetFinishedClientCount(), 0);

    // Emptying the document closes everything and frees what has been finished for 3 s.
    f.scheduler.QueueSymbol(f.doc.GetSymbol(f.doc.FindSymbol("A")));
    f.scheduler.DispatchNextUpdate();
    f.scheduler.CloseAllClients();
    f.clock.now += 3;
    f.scheduler.QueueSymbol(f.doc.GetSymbol(f.doc.FindSymbol("B")));
    f.scheduler.DispatchNextUpdate();
    f.scheduler.QueueSymbol(f.doc.GetSymbol(f.doc.FindSymbol("A")));
    // At this point one client has been finished for 3 s, one is active for "B", and "A" is
    // queued. The call frees the first, closes the second and empties the queue. The client just
    // closed has an age of 0 s and so remains on the finished list.
    f.doc.DeleteContents();
    EXPECT_EQ(f.scheduler.GetActiveClientCount(), 0);
    EXPECT_TRUE(f.scheduler.GetQueue().empty());
    EXPECT_EQ(f.scheduler.GetFinishedClientCount(), 1) << "the one active just now waits";
}

// Clearing resets the retry count together with the error flag. Only one state hint is sent, since
// "@CASH" had no error to clear.
TEST(UpdateClients, ErrorsClearAndCashIsCollected)
{
    UpdateFixture f;
    CStockInfo* a = f.Add("A");
    a->m_bError = true;
    a->m_nRetryCount = 2;
    f.Add("@CASH");
    f.scheduler.ClearUpdateErrors();
    EXPECT_FALSE(a->m_bError);
    EXPECT_EQ(a->m_nRetryCount, 0);
    EXPECT_EQ(f.views.Count(HINT_SYMBOL_STATE), 1);
    std::vector<CStockInfo*> cash;
    EXPECT_EQ(f.scheduler.CollectCashSymbols(cash), 1);
}

}  // namespace
