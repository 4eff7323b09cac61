// bench-deps: tk_shell
// Start-up to the first shown main window with a 1,000-symbol portfolio: the application
// object's whole start (settings, services, Server Parameters, the document read, the symbol
// list filled) until the window is on screen. Target: under 300 ms.
#include "model/DocumentFile.h"
#include "model/QuotewellDoc.h"
#include "model/SettingsStore.h"
#include "quotes/ServerParamsCodec.h"
#include "shell/QuotewellApp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace tickora;

namespace {

// The application object lives on main's stack: Qt must be torn down before static
// destruction, or the process crashes on exit.
QApplication* g_app = nullptr;

QApplication& App()
{
    return *g_app;
}

struct World {
    QTemporaryDir tmp;
    std::string stk;
    std::string params;

    World()
    {
        ::setenv("XDG_DATA_HOME", (tmp.path() + "/data").toLocal8Bit().constData(), 1);
        CQuotewellDoc doc;
        for (int i = 0; i < 1000; ++i)
            doc.AddSymbol("S" + std::to_string(i));
        stk = (tmp.path() + "/big.stk").toStdString();
        WriteFileAtomic(stk, *WriteStkImage(doc), nullptr);
        params = tmp.path().toStdString();
        QFile f(tmp.path() + "/tkr.dat");
        f.open(QIODevice::WriteOnly);
        const std::string image = ScrambleServerParams("[System]\r\nVersion=02218000\r\n");
        f.write(image.data(), static_cast<qint64>(image.size()));
    }
};

void BM_StartupToShownWindow(benchmark::State& state)
{
    App();
    static World world;
    for (auto _ : state) {
        CMemorySettingsStore store;
        store.WriteInt("profile_version", 3);
        store.WriteInt("autoupdate", 0);      // the real quote client: nothing may reach outside
        store.WriteInt("StartUp", 1, "Tip");  // no Tip of the Day to wait for
        store.WriteString("document_path", world.stk);
        tickora::CQuotewellApp app(tickora::CQuotewellApp::Stores{&store, nullptr});
        app.serverParamsDirs = {world.params};
        app.showInformation = [](const QString&) {};
        app.showWarning = [](const QString&) {};
        if (!app.InitInstance({})) {
            state.SkipWithError("start-up failed");
            break;
        }
        // Shown: the window exists on the platform and has been painted once.
        while (!app.MainFrame()->windowHandle() || !app.MainFrame()->windowHandle()->isExposed())
            QApplication::processEvents();
        QApplication::processEvents();
        benchmark::DoNotOptimize(app.MainFrame()->Document().GetSymbolCount());
        state.PauseTiming();
        app.MainFrame()->Document().SetModifiedFlag(false);
        app.MainFrame()->close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToShownWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    QApplication::setApplicationName(QStringLiteral("TickoraBench"));
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    g_app = &app;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
