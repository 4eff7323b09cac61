// bench-deps: tk_ticker
// The ticker bar's frame with 200 symbols on a 1920-pixel bar (background, status texts, the
// items moved and copied; items are rendered only when they re-enter at the right), and the
// rendering of one item's image.
#include "model/Settings.h"
#include "platform/DesktopBars.h"
#include "ticker/TickerBar.h"
#include "ticker/TickerRenderer.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace tickora;

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_ticker";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

std::vector<std::unique_ptr<CStockInfo>> MakeSymbols(int n)
{
    std::vector<std::unique_ptr<CStockInfo>> out;
    for (int i = 0; i < n; ++i) {
        char sym[16];
        std::snprintf(sym, sizeof sym, "SY%03d", i);
        auto s = std::make_unique<CStockInfo>(sym);
        s->m_dLast = 10 + i * 0.25;
        s->m_dChange = (i % 3 - 1) * 0.125;
        out.push_back(std::move(s));
    }
    return out;
}

void BM_TickerFrame200Items(benchmark::State& state)
{
    App();
    CSettings settings;
    CTickerContext ctx;
    ctx.pSettings = &settings;
    CFloatingDesktopBars desktop;
    CTickerBar bar(ctx, desktop);
    bar.SetSlideDuration(0);
    bar.Create();
    bar.resize(1920, 41);
    const auto symbols = MakeSymbols(200);
    for (const auto& s : symbols)
        bar.AddItem(s.get());
    bar.SetStatusText(QStringLiteral("Updated 200 symbols"));
    bar.SetRightText(QStringLiteral("SY000 in 12s"));
    QImage frame(1920, 41, QImage::Format_RGB32);
    // Fill the bar once, so the frames measured are the steady scroll.
    for (int i = 0; i < 1000; ++i) {
        QPainter p(&frame);
        bar.PaintFrame(p);
    }
    for (auto _ : state) {
        QPainter p(&frame);
        bar.PaintFrame(p);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_TickerFrame200Items)->Unit(benchmark::kMicrosecond);

void BM_TickerRenderOneItem(benchmark::State& state)
{
    App();
    CSettings settings;
    settings.m_nTickerFormat = 0;  // fractions: the most drawing
    CDisplayFormat fmt;
    CTickerRenderer renderer;
    renderer.MakeFonts(settings, 96);
    CStockInfo s("MSFT");
    s.m_dLast = 112.375;
    s.m_dChange = -1.25;
    CTickerInfo item(&s);
    for (auto _ : state) {
        renderer.Render(item, settings, fmt, 1.0);
        benchmark::DoNotOptimize(item.image.get());
    }
}
BENCHMARK(BM_TickerRenderOneItem)->Unit(benchmark::kMicrosecond);

}  // namespace
