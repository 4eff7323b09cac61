// bench-deps: tk_views
// The symbol list with 10,000 symbols: a full rebuild (rows, sort, TOTAL row, layout and a
// paint), a sort, one quote reaching its row, and the totals pass that follows a burst of
// quotes once per event-loop turn. Resident memory is reported with the rebuild.
#include "model/FieldIds.h"
#include "model/Hints.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/StockInfo.h"
#include "views/BaseReportView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

using namespace tickora;

namespace {

constexpr int kSymbols = 10000;

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_views";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

double ResidentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

// A document of 10,000 quoted symbols, every third holding shares, and a shown list over it.
struct Fixture {
    Fixture()
    {
        App();
        doc.SetSettings(&settings);
        for (int i = 0; i < kSymbols; ++i) {
            char sym[16];
            std::snprintf(sym, sizeof sym, "S%05d", (i * 7919) % 100000);
            CStockInfo* s = doc.GetSymbol(doc.AddSymbol(sym));
            s->m_strCompany = std::string("Company ") + sym;
            s->m_dLast = 10 + (i % 997) * 0.25;
            s->m_dChange = ((i % 13) - 6) * 0.125;
            s->m_dVolume = 1000.0 * i;
            s->m_dHigh = s->m_dLast + 1;
            s->m_dLow = s->m_dLast - 1;
            s->m_tLastUpdate = 900000000 + i;
            if (i % 3 == 0) {
                auto lot = std::make_unique<CPurchaseLot>();
                lot->m_dShares = 100;
                lot->m_dPrice = 9.5;
                s->AddLot(std::move(lot));
            }
        }
        doc.RebuildPortfolio();
        view = std::make_unique<CBaseReportView>(&doc);
        view->resize(1000, 700);
        view->show();
        view->OnInitialUpdate();
        QApplication::processEvents();
    }
    ~Fixture() { view.reset(); }

    CSettings settings;
    CQuotewellDoc doc;
    std::unique_ptr<CBaseReportView> view;
};

void BM_FullRebuild10k(benchmark::State& state)
{
    Fixture f;
    f.view->SortByField(FIELD_SYMBOL);
    for (auto _ : state) {
        f.doc.UpdateAllViews(nullptr, HINT_FULL_REBUILD);
        QApplication::processEvents();  // layout, TOTAL row and the first paint
    }
    state.counters["rows"] = f.view->RowCount();
    state.counters["rss_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_FullRebuild10k)->Unit(benchmark::kMillisecond);

void BM_Sort10k(benchmark::State& state)
{
    Fixture f;
    f.view->SortByField(FIELD_PRICE);
    for (auto _ : state) {
        f.view->SortByField(FIELD_PRICE);  // flips the direction: every run really sorts
        benchmark::DoNotOptimize(f.view->RowCount());
    }
}
BENCHMARK(BM_Sort10k)->Unit(benchmark::kMillisecond);

void BM_Sort10kByName(benchmark::State& state)
{
    Fixture f;
    f.view->SortByField(FIELD_NAME);
    for (auto _ : state)
        f.view->SortByField(FIELD_NAME);
}
BENCHMARK(BM_Sort10kByName)->Unit(benchmark::kMillisecond);

// One received quote told to the views, as the response handler tells it.
void BM_QuoteUpdateReachesRow(benchmark::State& state)
{
    Fixture f;
    CStockInfo* s = f.doc.GetSymbol(kSymbols / 2);
    double px = s->m_dLast;
    for (auto _ : state) {
        px += 0.01;
        s->m_dLast = px;
        f.doc.UpdateAllViews(nullptr, HINT_SYMBOL_ALL, s);
    }
    QApplication::processEvents();
}
BENCHMARK(BM_QuoteUpdateReachesRow)->Unit(benchmark::kMicrosecond);

// The one totals pass an event-loop turn runs after any number of quotes.
void BM_TotalsPass10k(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        f.view->UpdateTotalsRow();
        f.view->FlushTotals();
    }
    QApplication::processEvents();
}
BENCHMARK(BM_TotalsPass10k)->Unit(benchmark::kMicrosecond);

// A quote and the event-loop turn after it: the totals pass and the repaint of the row.
void BM_QuoteUpdateAndTurn(benchmark::State& state)
{
    Fixture f;
    CStockInfo* s = f.doc.GetSymbol(0);
    double px = s->m_dLast;
    for (auto _ : state) {
        px += 0.01;
        s->m_dLast = px;
        f.doc.UpdateAllViews(nullptr, HINT_SYMBOL_ALL, s);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_QuoteUpdateAndTurn)->Unit(benchmark::kMicrosecond);

}  // namespace
