// Fakes for the update scheduler: clients that record what happened to them, and the network,
// frame and scraper ports; with the document fakes, a document and scheduler wired to them.
#pragma once

#include "model/DocumentPorts.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/StockInfo.h"
#include "quotes/QuoteServerList.h"
#include "quotes/UpdateScheduler.h"
#include "tests/fakes/DocumentFakes.h"

#include <functional>
#include <string>
#include <vector>

namespace tickora {

struct FakeUpdateClient : CUpdateClient {
    int starts = 0;
    int closes = 0;
    std::function<void(FakeUpdateClient&)> onStart;
    // Nothing is sent: the start is counted and the hook, if set, runs inside the call, so
    // whatever it does happens before StartRequest returns.
    void StartRequest() override
    {
        ++starts;
        if (onStart)
            onStart(*this);
    }
    void CloseSocket() override { ++closes; }
};

struct FakeClientFactory : IUpdateClientFactory {
    std::vector<FakeUpdateClient*> made;  // every client ever made, in order (owned elsewhere)
    std::function<void(FakeUpdateClient&)> onStart;
    // Null until the first CreateClient call, which stores the scheduler that asked.
    CUpdateScheduler* scheduler = nullptr;
    bool bKeepList = true;  // false: nothing is remembered (a fuzz target's endless run)
    std::unique_ptr<CUpdateClient> CreateClient(CUpdateScheduler& s) override;
    // Reads through every pointer in made, so all the recorded clients must still be alive. With
    // bKeepList false the result is empty.
    std::vector<std::size_t> BatchSizes() const
    {
        std::vector<std::size_t> sizes;
        for (auto* c : made)
            sizes.push_back(c->RequestSymbols().size());
        return sizes;
    }
};

// The calls only count or record; a reconnect does not change started or up, which the test sets
// itself.
struct FakeNetwork : IUpdateNetworkPort {
    bool started = true;
    bool up = true;
    int reconnects = 0;
    int connectRequests = 0;
    Time64 lastActivity = 0;
    bool IsSocketsStarted() const override { return started; }
    bool IsNetworkUp() const override { return up; }
    void ReconnectNetwork() override { ++reconnects; }
    void RequestConnect() override { ++connectRequests; }
    void NoteNetworkActivity(Time64 now) override { lastActivity = now; }
};

struct FakeUpdateFrame : IUpdateFramePort {
    struct Prompt {
        std::string realm, caption;
    };
    std::vector<Prompt> prompts;
    std::string answer;  // empty: the user cancels
    std::function<void()> duringPrompt;
    bool PromptForCredentials(std::string_view realm, std::string& credentials,
                              std::string_view caption) override
    {
        prompts.push_back({std::string(realm), std::string(caption)});
        // Runs after the prompt is recorded but before the answer is read, so the hook can still
        // set the answer, or act on the scheduler as if something happened while the prompt was
        // open.
        if (duringPrompt)
            duringPrompt();
        // On a cancel the caller's credentials string is left untouched.
        if (answer.empty())
            return false;
        credentials = answer;
        return true;
    }
    std::string VersionText() const override { return "1.0.0"; }
};

struct FakeParser : IQuotePageParser {
    int pages = 0;
    std::vector<std::string> lastLines;
    void ParseQuotePage(CUpdateClient&, const std::vector<std::string>& lines) override
    {
        ++pages;
        // Only the latest page is kept; each call replaces the lines of the one before.
        lastLines = lines;
    }
};

struct HintRecorder : IDocumentView {
    std::vector<std::uint32_t> hints;
    void OnUpdate(IDocumentView*, std::uint32_t hint, const HintPayload&) override
    {
        hints.push_back(hint);
    }
    int Count(std::uint32_t hint) const
    {
        int n = 0;
        // Compares the whole hint value, not single bits; each match adds 1.
        for (auto h : hints)
            n += h == hint;
        return n;
    }
};

// A document, settings, the built-in services and a scheduler wired to the fakes.
struct UpdateFixture {
    CQuotewellDoc doc;
    CSettings settings;
    CQuoteServerList servers;
    FakeClock clock;
    FakeClientFactory factory;
    FakeNetwork network;
    FakeUpdateFrame frame;
    FakeParser parser;
    FakeStatus status;
    HintRecorder views;
    // Declared last because its initializer takes references to members above it: they are built
    // before the scheduler and destroyed after it. Moving it up would break that order.
    CUpdateScheduler scheduler{doc, settings, servers, factory, clock};

    UpdateFixture();
    // The server is assigned after the symbol is added, so it replaces whatever the document
    // chose. The returned pointer is not the caller's to delete.
    CStockInfo* Add(const std::string& symbol, int server = -1)
    {
        CStockInfo* s = doc.GetSymbol(doc.AddSymbol(symbol));
        s->m_nQuoteServer = server;
        return s;
    }
    // Gives the queued symbols as text in queue order, so a test can compare the whole queue with
    // a list of names.
    std::vector<std::string> QueueTexts() const
    {
        std::vector<std::string> out;
        for (auto* s : scheduler.GetQueue())
            out.push_back(s->m_strSymbol);
        return out;
    }
};

}  // namespace tickora
