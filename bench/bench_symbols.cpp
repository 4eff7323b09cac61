// bench-deps: tk_views
// The symbol list's commands over 10,000 rows: paste of 10,000 symbol lines into a document
// that holds 10,000 symbols, delete of 5,000 selected symbols, copy of 10,000 rows and one
// Find Next that searches every row.
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/StockInfo.h"
#include "model/SymbolPaste.h"
#include "views/BaseReportView.h"
#include "views/SymbolCommands.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace tickora;

namespace {

constexpr int kSymbols = 10000;

// The application is built on the first call and kept for the rest of the process, since each
// Fixture calls this and Qt allows one application object at a time.
QApplication& App()
{
    // Static because QApplication keeps a reference to argc and the argv array for its whole life.
    static int argc = 1;
    static char name[] = "bench_symbols";
    static char* argv[] = {name, nullptr};
    // The platform must be set before the constructor reads it; the final 0 leaves a value already
    // in the environment untouched.
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

struct Fixture {
    CSettings settings;
    CQuotewellDoc doc;
    std::unique_ptr<CBaseReportView> view;
    std::unique_ptr<CSymbolCommands> commands;

    // Symbols are S0 to S9999 with companies "Company 0" to "Company 9999"; prices repeat every 50
    // symbols, from 10 to 59.
    explicit Fixture(int nSymbols)
    {
        App();
        settings.m_bConfirmSymDelete = false;
        doc.SetSettings(&settings);
        for (int i = 0; i < nSymbols; ++i) {
            const std::string n = std::to_string(i);
            CStockInfo* s = doc.GetSymbol(doc.AddSymbol(std::string("S").append(n)));
            s->m_strCompany = std::string("Company ").append(n);
            s->m_dLast = 10 + i % 50;
        }
        view = std::make_unique<CBaseReportView>(&doc);
        view->resize(900, 600);
        view->OnInitialUpdate();
        CSymbolCommandsContext ctx;
        ctx.pView = view.get();
        ctx.pDoc = &doc;
        ctx.pSettings = &settings;
        // Prompts sent through this callback are answered Yes at once, so they cannot stall a run.
        ctx.ask = [](std::string_view, PromptButtons) { return PromptAnswer::Yes; };
        commands = std::make_unique<CSymbolCommands>(ctx);
    }
    // The commands hold raw pointers to the view, document and settings, so they go first, then
    // the view, while the document it was built on still exists.
    ~Fixture()
    {
        commands.reset();
        view.reset();
    }
};

// Pasting changes the document, so each pass needs a fresh fixture, built and destroyed with the
// clock stopped. The P names differ from the fixture's S names, so no line names a symbol already
// there.
void BM_PasteIntoTenThousand(benchmark::State& state)
{
    std::string text;
    for (int i = 0; i < kSymbols; ++i)
        text.append("P").append(std::to_string(i)).append(",Pasted\n");
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<Fixture>(kSymbols);
        state.ResumeTiming();
        PasteSymbolText(f->doc, text);
        benchmark::DoNotOptimize(f->doc.GetSymbolCount());
        state.PauseTiming();
        // Reset by hand while paused; left to the end of the scope, the teardown would be timed.
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteIntoTenThousand)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeleteFiveThousandSelected(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<Fixture>(kSymbols);
        std::vector<int> rows;
        // Picks rows 0, 2, 4 up to 9998: 5,000 rows with no two adjacent, so the selection is
        // never one contiguous block.
        for (int r = 0; r < kSymbols; r += 2)
            rows.push_back(r);
        f->view->SelectRows(rows);
        state.ResumeTiming();
        f->commands->OnSymbolDelete();
        benchmark::DoNotOptimize(f->doc.GetSymbolCount());
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteFiveThousandSelected)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CopyTenThousandRows(benchmark::State& state)
{
    Fixture f(kSymbols);
    f.view->selectAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.commands->CopyText());
}
BENCHMARK(BM_CopyTenThousandRows)->Unit(benchmark::kMillisecond);

void BM_FindNextOverTenThousand(benchmark::State& state)
{
    Fixture f(kSymbols);
    // Only the symbol added last, number 9999, has this company name.
    f.commands->SetFindText("Company 9999");
    for (auto _ : state) {
        // Drops the selection left by the previous hit; this small cost is part of the measured
        // time.
        f.view->clearSelection();
        benchmark::DoNotOptimize(f.commands->FindNextSymbol());
    }
}
BENCHMARK(BM_FindNextOverTenThousand)->Unit(benchmark::kMicrosecond);

}  // namespace
