// bench-deps: tk_model
// The portfolio model's hot paths: a full symbol table of field texts, symbol lookup and
// building a history series.
#include "model/ColumnProfile.h"
#include "model/QuotewellDoc.h"
#include "model/StockInfo.h"
#include "model/TimeUtil.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <string>

using namespace tickora;

namespace {

// Times the portfolio model in memory, without windows or files. FillDocument gives the three
// symbol benchmarks the same 10,000 symbols, while the two history benchmarks make their own
// record lists. Inputs follow from the loop index and a fixed present time, so runs can be
// compared. The lookup loops step through their keys with a stride instead of asking for one key
// again and again.
constexpr int kSymbols = 10000;
constexpr Time64 kNow = 1700000000;  // 2023-11-14, a weekday afternoon in New York

// Benchmarks that turn times into local dates or texts call this first, so the machine's own zone
// does not change the work.
void PinTimeZone()
{
    setenv("TZ", "America/New_York", 1);
    tickora::ApplyZoneChange();
}

std::string SymbolName(int i)
{
    std::string s = "S";
    s += std::to_string(i);
    return s;
}

void FillDocument(CQuotewellDoc& doc)
{
    for (int i = 0; i < kSymbols; ++i) {
        CStockInfo* p = doc.GetSymbol(doc.AddSymbol(SymbolName(i)));
        p->m_strCompany = "Company " + std::to_string(i);
        // The step is 1/64, which a double holds exactly: symbol 100 gets 11.5625. Prices thus
        // have real fractional parts for both display modes.
        p->m_dLast = 10 + i * 0.015625;
        // Runs from -0.375 to 0.375 and is zero when i % 7 is 3, so falls, rises and unchanged
        // prices all occur.
        p->m_dChange = (i % 7 - 3) * 0.125;
        p->m_dPercentChange = 1.25;
        p->m_dVolume = 1234567 + i;
        p->m_dHigh = p->m_dLast + 1;
        p->m_dLow = p->m_dLast - 1;
        p->m_dOpen = p->m_dLast - 0.5;
        p->m_dBid = p->m_dLast - 0.01;
        p->m_dAsk = p->m_dLast + 0.01;
        p->m_tLastUpdate = kNow - i;
        p->m_tLastTrade = kNow - 60 * (i % 600);
        p->m_nBidSize = 100;
        p->m_nAskSize = 200;
        // Gives 3,334 of the 10,000 symbols a purchase lot, so both held and unheld symbols are
        // formatted.
        if (i % 3 == 0) {
            auto lot = std::make_unique<CPurchaseLot>();
            lot->m_dShares = 100;
            lot->m_dPrice = 9.5;
            lot->m_dCommission = 9.99;
            p->AddLot(std::move(lot));
        }
    }
}

void BM_FieldTextFullTable(benchmark::State& state)
{
    PinTimeZone();
    CQuotewellDoc doc;
    FillDocument(doc);
    CDisplayFormat fmt;
    fmt.m_nFractions = static_cast<int>(state.range(0));
    fmt.m_tNow = kNow;
    // One string serves every cell, so its storage can be reused from call to call.
    std::string text;
    for (auto _ : state) {
        for (CStockInfo* p : doc.GetSymbols()) {
            // The table ends at an entry with a null title.
            for (const COLUMN_DEFAULT* c = g_defaultSymbolColumns; c->pszTitle; ++c) {
                p->GetFieldText(c->nFieldId, text, false, fmt);
                benchmark::DoNotOptimize(text.data());
            }
        }
    }
    // The 32 stands for the columns in the table, though the loop stops at the null title; change
    // it together with the table, or the reported rate is wrong.
    state.SetItemsProcessed(state.iterations() * kSymbols * 32);
}
BENCHMARK(BM_FieldTextFullTable)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("fractions")
    ->Unit(benchmark::kMillisecond);

void BM_FindSymbol(benchmark::State& state)
{
    CQuotewellDoc doc;
    FillDocument(doc);
    // 104 names, from S0 to S9991, made before the loop so that building strings is not timed.
    std::vector<std::string> names;
    for (int i = 0; i < kSymbols; i += 97)
        names.push_back(SymbolName(i));
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.FindSymbol(names[k]));
        k = (k + 1) % names.size();
    }
}
BENCHMARK(BM_FindSymbol);

void BM_GetSymbolIndex(benchmark::State& state)
{
    CQuotewellDoc doc;
    FillDocument(doc);
    int k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.GetSymbolIndex(doc.GetSymbol(k)));
        // 97 and 10,000 share no factor, so every index comes up once before one repeats.
        k = (k + 97) % kSymbols;
    }
}
BENCHMARK(BM_GetSymbolIndex);

void BM_InsertHistoryInOrder(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        HistoryList list;
        for (int i = 0; i < n; ++i) {
            auto r = std::make_unique<CHistoryRecord>();
            // Times rise by a minute, so each record belongs behind those already in the list.
            r->m_tTime = kNow + 60 * i;
            r->m_dClose = i;
            CStockInfo::InsertHistoryRecord(list, std::move(r));
        }
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InsertHistoryInOrder)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FindFirstRecordOfDay(benchmark::State& state)
{
    PinTimeZone();
    HistoryList list;
    for (int i = 0; i < 10000; ++i) {
        auto r = std::make_unique<CHistoryRecord>();
        // Oldest first: from 10,000 days before kNow up to one day before it.
        r->m_tTime = kNow - 86400 * (10000 - i);
        list.push_back(std::move(r));
    }
    int k = 0;
    for (auto _ : state) {
        // Five seconds past a record matches no stored time exactly but stays on the same day, as
        // the records lie in the late afternoon or early evening.
        benchmark::DoNotOptimize(
            CStockInfo::FindFirstRecordOfDay(list, list[static_cast<size_t>(k)]->m_tTime + 5));
        k = (k + 37) % 10000;
    }
}
BENCHMARK(BM_FindFirstRecordOfDay);

}  // namespace
