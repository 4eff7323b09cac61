// The chart leaves the program as a bitmap file (asked before replacing, written whole or
// not at all) and as a printed page with its header and footer; the property sheet changes
// the grid and the moving average of the next chart.
#include "tests/charts/ChartFixture.h"

#include "charts/GraphPropertySheet.h"
#include "model/Hints.h"
#include "res/CommandIds.h"

#include <QCheckBox>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>

using namespace charttest;

namespace {

// Tab-separated date, time, close, high, low and volume. The last record, index 2, closes at 107
// between 109 and 106, and the export test looks for that close in the picture.
constexpr const char* kWeek = "03/10/25\t16:00\t103.0000\t105.0000\t102.0000\t120000\r\n"
                              "03/11/25\t16:00\t105.0000\t107.0000\t104.0000\t130000\r\n"
                              "03/12/25\t16:00\t107.0000\t109.0000\t106.0000\t190000\r\n";

// Each test starts from an end-of-day chart of XYZ. If the ASSERT in SetUp fails, the test body is
// not run, so the tests may take the chart for granted.
class GraphOutput : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        // The file has to exist before the hint is sent, because the hint makes the view build its
        // chart from it.
        WriteFile("endofday", "xyz.txt", kWeek);
        view->OnUpdate(nullptr, HINT_GRAPH_ENDOFDAY, Symbol("XYZ", "xyz.txt"));
        ASSERT_EQ(view->Graph().GraphType.GetValue(), 11);
    }
    std::string Path(const char* name) const { return dir.path().toStdString() + "/" + name; }
    static std::string Read(const std::string& path)
    {
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<none>");
    }
};

TEST_F(GraphOutput, ExportNamesTheFileAsABitmap)
{
    // A bare name gets the extension, .BMP counts in either case and keeps its spelling, and a
    // foreign extension is kept with .bmp added behind it.
    struct Case {
        const char* chosen;
        const char* written;
    } cases[] = {{"chart", "chart.bmp"}, {"chart.BMP", "chart.BMP"}, {"ab.x", "ab.x.bmp"}};
    for (const Case& c : cases) {
        dialogs.exportAnswer = Path(c.chosen);
        view->OnCommand(ID_FILE_EXPORT);
        EXPECT_TRUE(std::filesystem::exists(Path(c.written))) << c.chosen;
        EXPECT_EQ(status.back(), "Data exported to '" + Path(c.written) + "'");
    }
    // The proposal: the symbol in lower case; the folder of the (unsaved) document: none.
    EXPECT_EQ(dialogs.exportName, "xyz.bmp");
    EXPECT_EQ(dialogs.exportDir, "");
    // A configured export path is proposed as the folder. The chosen name is still ab.x, so this
    // export meets the file written by the loop, and just the proposal is checked.
    settings.m_strExportPath = "/tmp/charts";
    view->OnCommand(ID_FILE_EXPORT);
    EXPECT_EQ(dialogs.exportDir, "/tmp/charts");

    // The file reads back as the chart at the window's size.
    QImage img(QString::fromStdString(Path("chart.bmp")));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(800, 500));
    EXPECT_EQ(img.pixel(1, 1), GraphColor(15).rgb());
    // The layout is computed for the picture that was read back, so the positions below belong to
    // the pixels of the file.
    const GraphLayout l = ComputeGraphLayout(Wnd().Store(), QRectF(img.rect()), &img);
    // Point 2 is 03/12. Its close tick runs to the right of the bar, so two pixels past the bar at
    // the height of 107 lies on the tick.
    const int x = static_cast<int>(std::floor(l.MapX(view->Graph().XPosData[0][2].GetValue())));
    EXPECT_EQ(img.pixel(x + 2, static_cast<int>(std::floor(l.MapY(107)))), GraphColor(1).rgb());
}

TEST_F(GraphOutput, ExportAsksBeforeReplacingAndReportsAFailedWrite)
{
    const std::string path = Path("old.bmp");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // export finds the file.
    std::ofstream(path) << "keep me";
    dialogs.exportAnswer = path;
    dialogs.replaceAnswer = false;
    view->OnCommand(ID_FILE_EXPORT);
    ASSERT_EQ(dialogs.replaceAsked.size(), 1u);
    EXPECT_EQ(Read(path), "keep me");
    // A refused replacement is neither a success nor an error: the old content stays and no
    // message is sent.
    EXPECT_TRUE(status.empty());

    dialogs.replaceAnswer = true;
    view->OnCommand(ID_FILE_EXPORT);
    // A bitmap file begins with the letters BM, so the old text has been replaced.
    EXPECT_EQ(Read(path).substr(0, 2), "BM");

    // A target that cannot be written (a folder of that name, a missing folder): reported,
    // never "exported", and nothing half-written left behind.
    std::filesystem::create_directories(Path("folder.bmp"));
    // The first target exists but is a directory, and the second has no parent directory. The
    // replace question is still answered with yes, so a refusal cannot be the reason that nothing
    // is written.
    for (const char* bad : {"folder.bmp", "missing/x.bmp"}) {
        dialogs.exportAnswer = Path(bad);
        view->OnCommand(ID_FILE_EXPORT);
        EXPECT_EQ(status.back(), "Unable to export the graph to '" + Path(bad) + "'");
    }
    EXPECT_TRUE(std::filesystem::is_directory(Path("folder.bmp")));
    // The iterator does not descend, so the history file under endofday is not counted, and
    // folder.bmp is no regular file. A temporary file left by a failed export would raise the
    // count above 1.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path().toStdString()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1);  // old.bmp only: no temporary file stays
}

TEST_F(GraphOutput, PrintsTheChartWithHeaderAndFooter)
{
    // The page is checked through its extracted text, so the test is skipped where the tool is
    // absent.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    doc.SetPathName(Path("Savings.stk"));
    const QString pdf = QString::fromStdString(Path("chart.pdf"));
    {
        // The block ends the painting before the file is read. The painter is destroyed first and
        // the printer after it, which completes the PDF.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QPainter painter(&printer);
        view->PrintPage(painter, 1);
    }
    QProcess p;
    // The -layout option keeps the arrangement of the page and "-" sends the text to standard
    // output. The order checks below depend on both.
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(20000));
    const std::string text = p.readAllStandardOutput().toStdString();
    EXPECT_NE(text.find("Savings.stk"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 1 of 1"), std::string::npos);
    EXPECT_NE(text.find("Fri Mar 14, 2025"), std::string::npos);
    EXPECT_NE(text.find("Tickora v1.0 stock quote tracker by the Tickora authors"),
              std::string::npos);
    EXPECT_NE(text.find("XYZ"), std::string::npos);  // the chart's own title
    // Header first, footer last.
    EXPECT_LT(text.find("Page 1 of 1"), text.find("XYZ"));
    // Offsets in the extracted text stand for the position on the page: a smaller one is higher
    // up.
    EXPECT_GT(text.find("Tickora v1.0"), text.find("XYZ"));
}

TEST(GraphPropertySheet, GeneralPageEditsTheSettingsOnOk)
{
    CSettings settings;  // shipped: horizontal grid on, vertical off, 5 points
    {
        CGraphPropertySheet sheet(settings);
        EXPECT_FALSE(sheet.ApplyButton()->isVisible());
        EXPECT_EQ(sheet.windowTitle(), "Graph Properties");
        CGraphGenPage* page = sheet.GeneralPage();
        EXPECT_TRUE(page->HorizontalGrid()->isChecked());
        EXPECT_FALSE(page->VerticalGrid()->isChecked());
        EXPECT_EQ(page->AveragePoints()->value(), 5);
        page->HorizontalGrid()->click();
        page->VerticalGrid()->click();
        page->AveragePoints()->setValue(0);  // typed: accepted although the arrows stop at 1
        EXPECT_TRUE(page->IsModified());
        sheet.reject();
    }
    EXPECT_TRUE(settings.m_bGraphHGrid);  // Cancel changes nothing
    EXPECT_EQ(settings.m_nGraphAvgPoints, 5);
    {
        // A new sheet reads the settings again, so the same two clicks start from horizontal on
        // and vertical off.
        CGraphPropertySheet sheet(settings);
        CGraphGenPage* page = sheet.GeneralPage();
        page->HorizontalGrid()->click();
        page->VerticalGrid()->click();
        page->AveragePoints()->setValue(0);
        // Stepping down from 0 lands on 1, the lower stop of the arrows. The 0 is then set once
        // more, so that accept has to store a value the arrows cannot reach.
        page->AveragePoints()->stepBy(-1);
        EXPECT_EQ(page->AveragePoints()->value(), 1);
        page->AveragePoints()->setValue(0);
        sheet.accept();
    }
    EXPECT_FALSE(settings.m_bGraphHGrid);
    EXPECT_TRUE(settings.m_bGraphVGrid);
    EXPECT_EQ(settings.m_nGraphAvgPoints, 0);
}

TEST_F(GraphOutput, VerticalGridOnlyReachesTheNextChart)
{
    settings.m_bGraphHGrid = false;
    settings.m_bGraphVGrid = true;
    // Changing the settings does not touch the chart on display. The hint for the shown symbol
    // rebuilds it, and the rebuild picks up the grid: 1 is horizontal alone, 2 vertical alone.
    view->OnUpdate(nullptr, HINT_SYMBOL_ALL, view->ShownSymbol());
    EXPECT_EQ(view->Graph().GridStyle.GetValue(), 2);
}

}  // namespace
