// A document in a temporary data folder with hand-written history files, the shipped default
// settings, a fixed clock, fake dialogs and a tip window that records what it shows, and the
// graph view over them.
#pragma once

#include "charts/GraphView.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/TimeUtil.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace charttest {

using namespace tickora;

// Time stands still until a test assigns now, so results don't depend on when or how fast the test
// runs.
class Clock : public IClock {
public:
    Time64 Now() const override { return now; }
    Time64 now = 0;
};

// Answers at once from preset fields and records what it was asked, so no test waits on a modal
// window. With nothing preset, every question counts as cancelled or refused.
class Dialogs : public IGraphDialogs {
public:
    std::optional<int> SelectEntry(const std::string& title, const std::vector<std::string>& e,
                                   int nPreselected) override
    {
        selectTitle = title;
        entries = e;
        preselected = nPreselected;
        return selectAnswer;
    }
    bool DefineRange(Time64& tStart, Time64& tEnd) override
    {
        // Recorded before the queue is looked at, so a cancelled call also leaves the range it was
        // offered.
        rangeShown.push_back({tStart, tEnd});
        // An empty queue plays the user's Cancel: tStart and tEnd keep the caller's values.
        if (ranges.empty())
            return false;
        tStart = ranges.front().first;
        tEnd = ranges.front().second;
        // Each answer serves one call: with two ranges queued, the third call returns false.
        ranges.erase(ranges.begin());
        return true;
    }
    void Warn(const std::string& text) override { warnings.push_back(text); }
    std::optional<std::string> ExportPath(const std::string& dir, const std::string& name) override
    {
        exportDir = dir;
        exportName = name;
        return exportAnswer;
    }
    bool ConfirmReplace(const std::string& path) override
    {
        replaceAsked.push_back(path);
        return replaceAnswer;
    }
    bool EditGraphProperties(CSettings&) override { return false; }

    std::optional<int> selectAnswer;
    std::string selectTitle;
    std::vector<std::string> entries;
    int preselected = -1;
    std::vector<std::pair<Time64, Time64>> ranges;  // answers of DefineRange, in order
    std::vector<std::pair<Time64, Time64>> rangeShown;
    std::vector<std::string> warnings;
    std::optional<std::string> exportAnswer;
    std::string exportDir, exportName;
    std::vector<std::string> replaceAsked;
    bool replaceAnswer = false;
};

// The view takes ownership of this window, so the log lives in a shared State that the test can
// still read through its own pointer.
struct TipLog : ITipWindow {
    struct State {
        std::vector<QString> shown;
        int hides = 0;
    };
    explicit TipLog(std::shared_ptr<State> s) : state(std::move(s)) {}
    void Show(int, int, const QString& text) override { state->shown.push_back(text); }
    void Hide() override { ++state->hides; }
    std::shared_ptr<State> state;
};

class ChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before any local time is made, so that the dates below mean New York time on every
        // machine.
        setenv("TZ", "America/New_York", 1);
        tickora::ApplyZoneChange();
        ASSERT_TRUE(dir.isValid());
        ports.pClock = &clock;
        doc.SetPorts(ports);
        doc.SetSettings(&settings);
        doc.SetFileLocations(dir.path().toStdString(), "");
        settings.m_bAutoExport = true;
        // 17:00 on 14 March 2025; New York is already on daylight time then, four hours behind
        // UTC.
        clock.now = MakeLocalDateTime(2025, 3, 14, 17);
        ctx.pDoc = &doc;
        ctx.pSettings = &settings;
        ctx.pDialogs = &dialogs;
        // Reads the clock at each call, so a test that changes clock.now moves the document's and
        // the view's time together.
        ctx.now = [this] { return clock.now; };
        ctx.setStatusText = [this](const std::string& t) { status.push_back(t); };
        ctx.hasFocus = [] { return true; };
        ctx.strVersion = "1.0";
        view = std::make_unique<CGraphView>(ctx);
        view->resize(800, 500);
        view->show();
        tipState = std::make_shared<TipLog::State>();
        // The recording window, pointer and clock go in before OnInitialUpdate, so tips are logged
        // from that first update on. The lambdas read the members when called: a test moves the
        // mouse or lets time pass by assigning pointer or ms.
        view->DataTip().SetWindow(std::make_unique<TipLog>(tipState));
        view->DataTip().SetPointer([this] { return pointer; });
        view->DataTip().SetClock([this] { return ms; });
        view->OnInitialUpdate();
    }
    // Ends the view while pointer and ms, declared after it and read by its tip lambdas, still
    // exist.
    void TearDown() override { view.reset(); }

    // Creates the folder if needed and replaces a file of the same name. Binary mode keeps line
    // ends as given, and the temporary stream closes within the statement, so the text can be read
    // back on return.
    void WriteFile(const std::string& sub, const std::string& name, const std::string& text)
    {
        const std::string folder = dir.path().toStdString() + "/" + sub;
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/" + name, std::ios::binary) << text;
    }
    // One file name serves both the intraday and the end-of-day history.
    CStockInfo* Symbol(const char* text, const char* file)
    {
        CStockInfo* s = doc.GetSymbol(doc.AddSymbol(text));
        s->m_strIntradayFile = file;
        s->m_strEodFile = file;
        return s;
    }
    CGraphWnd& Wnd() { return *view->Graph().GetHandle(); }
    // The chart as the window shows it, into an image of the window's size.
    QImage Render()
    {
        QImage img(Wnd().size(), QImage::Format_RGB32);
        QPainter p(&img);
        Wnd().Render(p, QRectF(img.rect()));
        return img;
    }
    // Uses the same rectangle as Render, so for an image from there the layout's positions match
    // its pixels.
    GraphLayout LayoutFor(const QImage& img)
    {
        return ComputeGraphLayout(Wnd().Store(), QRectF(img.rect()), &img);
    }

    // Members die in reverse order, so the document, settings, clock and dialogs that ctx points
    // to outlive the view.
    QTemporaryDir dir;
    Clock clock;
    CDocumentPorts ports;
    CSettings settings;
    CQuotewellDoc doc;
    Dialogs dialogs;
    CGraphContext ctx;
    std::vector<std::string> status;
    std::unique_ptr<CGraphView> view;
    std::shared_ptr<TipLog::State> tipState;
    QPoint pointer{100, 100};
    qint64 ms = 1000;
};

}  // namespace charttest
