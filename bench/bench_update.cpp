// bench-deps: tk_quotes_net tk_testfakes
// The update machinery's costs: "Update All" over 5,000 symbols (hash sets, not a search per
// symbol), one scheduler tick with 5,000 symbols waiting at the connection limit, and a full
// fetch of 1,000 symbols in batches of 10 from the local test server over real sockets.
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "quotes/QuoteServerList.h"
#include "quotes/UpdateScheduler.h"
#include "quotes/net/Client.h"
#include "tests/fakes/UpdateFakes.h"
#include "tests/support/FakeHostResolver.h"
#include "tests/support/TestQuoteServer.h"
// The local test server is compiled in: the test-support library brings its own main.
#include "tests/support/TestQuoteServer.cpp"  // NOLINT(bugprone-suspicious-include)

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace tickora;

namespace {

// Clients that do nothing when started, and that nobody keeps a list of.
std::unique_ptr<IUpdateClientFactory> IdleFactory()
{
    auto factory = std::make_unique<FakeClientFactory>();
    factory->bKeepList = false;
    return factory;
}

struct Bed {
    CQuotewellDoc doc;
    CSettings settings;
    CQuoteServerList servers;
    FakeClock clock;
    FakeNetwork network;
    FakeParser parser;
    std::unique_ptr<IUpdateClientFactory> factory;
    std::unique_ptr<CUpdateScheduler> scheduler;

    Bed(int symbols, std::unique_ptr<IUpdateClientFactory> f) : factory(std::move(f))
    {
        servers.AddBuiltinServers();
        doc.SetSettings(&settings);
        CDocumentPorts ports;
        ports.pClock = &clock;
        doc.SetPorts(ports);
        settings.m_bAutoResort = false;
        for (int i = 0; i < symbols; ++i) {
            CStockInfo* s = doc.GetSymbol(doc.AddSymbol("S" + std::to_string(i)));
            s->m_nQuoteServer = (i % 7 == 3) ? 0 : 8;  // mostly Yahoo!, some PC Quote in between
            s->m_tLastUpdate = clock.now;              // not due: the tick only walks them
        }
        scheduler = std::make_unique<CUpdateScheduler>(doc, settings, servers, *factory, clock);
        scheduler->SetPorts({&network, nullptr, &parser});
    }
};

void BM_UpdateAll5000(benchmark::State& state)
{
    Bed bed(5000, IdleFactory());
    for (auto _ : state) {
        bed.scheduler->QueueAllSymbols();
        benchmark::DoNotOptimize(bed.scheduler->GetQueue().size());
        state.PauseTiming();
        bed.scheduler->EmptyQueue();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UpdateAll5000)->Unit(benchmark::kMicrosecond);

void BM_Tick5000Queued(benchmark::State& state)
{
    Bed bed(5000, IdleFactory());
    bed.settings.m_nMaxConnections = 1;
    bed.scheduler->QueueAllSymbols();
    bed.scheduler->DispatchNextUpdate();  // the one connection is busy: every tick is refused
    for (auto _ : state) {
        bed.scheduler->CheckTimeouts(60);
        bed.scheduler->DispatchNextUpdate();
        bed.scheduler->QueueDueSymbols();
    }
    state.counters["queued"] = static_cast<double>(bed.scheduler->GetQueue().size());
}
BENCHMARK(BM_Tick5000Queued)->Unit(benchmark::kMicrosecond);

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_Fetch1000InBatchesOf10(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "bench_update";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app =
        QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;

    CTestQuoteServer server;
    server.Listen();
    QByteArray page;
    for (int i = 0; i < 10; ++i)
        page += "<tr><td>(:S" + QByteArray::number(i) + ")</td><td>12.50</td></tr>\r\n";
    server.SetDefaultReply(CTestQuoteServer::TextReply(page));
    CFakeHostResolver resolver;
    resolver.names[QStringLiteral("quotes.test")] = QHostAddress(QHostAddress::LocalHost);

    const int connections = static_cast<int>(state.range(0));
    double requests = 0, cpu = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Bed bed(1000, std::make_unique<CClientFactory>(&resolver));
        bed.settings.m_nMaxConnections = connections;
        for (int i = 0; i < bed.servers.GetCount(); ++i)
            bed.servers.GetServer(i)->m_strUrl = "quotes.test:" + std::to_string(server.Port());
        for (CStockInfo* s : bed.doc.GetSymbols())
            s->m_nQuoteServer = 8;
        bed.scheduler->QueueAllSymbols();
        state.ResumeTiming();
        const double cpu0 = CpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        // The ticks fill the connection limit; each answer then starts the next request itself.
        while (bed.scheduler->GetActiveClientCount() < connections &&
               bed.scheduler->DispatchNextUpdate()) {}
        while (bed.parser.pages < 100) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (bed.scheduler->GetActiveClientCount() == 0 && bed.scheduler->GetQueue().empty())
                break;
            if (bed.scheduler->GetActiveClientCount() < connections)
                bed.scheduler->DispatchNextUpdate();
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += CpuSeconds() - cpu0;
        requests += bed.parser.pages;
        state.PauseTiming();
        bed.scheduler->DeleteFinishedClients(0);
        bed.scheduler.reset();
        state.ResumeTiming();
    }
    state.counters["requests_per_s"] = requests / wall;
    state.counters["cpu_s_per_1000_symbols"] = cpu / state.iterations();
    state.counters["wall_s_per_1000_symbols"] = wall / state.iterations();
}
BENCHMARK(BM_Fetch1000InBatchesOf10)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

}  // namespace
