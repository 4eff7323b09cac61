// History with the folder settings as shipped (empty) and a data directory that does not exist
// yet: the folders appear when first needed, owner-only, and the writers, the purge, the import
// and a rename all use the same two folders.
#include "model/HistoryFile.h"
#include "tests/fakes/DocumentFakes.h"
#include "tests/model/FileTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tickora;
using namespace filetest;

namespace {

class ShippedHistory : public NewYorkTime {
protected:
    void SetUp() override
    {
        NewYorkTime::SetUp();
        ports.pPrompt = &prompt;
        ports.pStatus = &status;
        ports.pClock = &clock;
        ports.pFrame = &frame;
        doc.SetPorts(ports);
        doc.SetSettings(&settings);
        doc.SetFileLocations(data, dir / "program");
        settings.m_bAutoExport = true;  // the one thing the user switched on
        clock.now = MakeLocalDateTime(1997, 12, 17, 11, 0);
    }
    CStockInfo* Quote(std::string_view symbol, double price)
    {
        CStockInfo* s = doc.GetSymbol(doc.AddSymbol(symbol));
        s->m_dLast = price;
        s->m_tLastUpdate = clock.now;
        return s;
    }
    static unsigned Mode(const std::string& path)
    {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    TempDir dir;
    const std::string data = dir / "Tickora";  // not made yet
    CSettings settings;
    FakePrompt prompt;
    FakeStatus status;
    FakeClock clock;
    FakeDocumentFrame frame;
    CDocumentPorts ports;
    CQuotewellDoc doc;
};

}  // namespace

TEST_F(ShippedHistory, QuotesAndTheMarketCloseWriteIntoPrivateFoldersMadeOnDemand)
{
    CStockInfo* s = Quote("MSFT", 95.5);
    doc.AppendIntradayHistory(s);
    doc.SaveEndOfDayHistory();
    EXPECT_TRUE(status.texts.empty()) << status.texts.front();
    EXPECT_NE(ReadFile(data + "/intraday/MSFT.txt").find("\t95.5000\t"), std::string::npos);
    EXPECT_NE(ReadFile(data + "/endofday/MSFT.txt").find("\t95.5000\t"), std::string::npos);
    EXPECT_EQ(Mode(data + "/intraday"), 0700u);
    EXPECT_EQ(Mode(data + "/endofday"), 0700u);
}

TEST_F(ShippedHistory, AQuoteWithoutAPriceMakesNoFile)
{
    CStockInfo* s = Quote("MSFT", 0);
    doc.AppendIntradayHistory(s);
    doc.SaveEndOfDayHistory();
    EXPECT_FALSE(Exists(data + "/intraday/MSFT.txt"));
    EXPECT_FALSE(Exists(data + "/endofday/MSFT.txt"));
    EXPECT_TRUE(status.texts.empty());
}

TEST_F(ShippedHistory, TheNextOpenPurgesTheFolderTheQuotesWentTo)
{
    // Before any quote the folder is not there: nothing to purge, and nothing to complain of.
    settings.m_tLastPurge = clock.now - 86400;
    EXPECT_TRUE(doc.PurgeIntradayHistory(settings));
    EXPECT_TRUE(status.texts.empty()) << status.texts.front();

    doc.AppendIntradayHistory(Quote("MSFT", 95.5));
    ASSERT_TRUE(Exists(data + "/intraday/MSFT.txt"));
    doc.SaveEndOfDayHistory();
    clock.now += 86400;  // the next day's open
    EXPECT_TRUE(doc.PurgeIntradayHistory(settings));
    EXPECT_TRUE(status.texts.empty()) << status.texts.front();
    EXPECT_FALSE(Exists(data + "/intraday/MSFT.txt"));
    EXPECT_TRUE(Exists(data + "/endofday/MSFT.txt"));
    EXPECT_EQ(settings.m_tLastPurge, clock.now);
}

TEST_F(ShippedHistory, AnImportWritesTheEndOfDayFolderOrSaysItCouldNot)
{
    Quote("MSFT", 95.5);
    const std::string source = dir / "import.txt";
    WriteFile(source, "MSFT,d,12/16/97,1,1,1,92,10,0\n");
    EXPECT_TRUE(doc.ImportHistoryData(source, doc.FindExportFormat("MetaStock")));
    EXPECT_NE(ReadFile(data + "/endofday/MSFT.txt").find("12/16/97\t"), std::string::npos);
    EXPECT_TRUE(prompt.asked.empty());

    // A file where the end-of-day folder should be: the records cannot be kept, and the user
    // is told so instead of losing them at exit.
    settings.m_strAutoExportDirEndDay = "blocked";
    WriteFile(data + "/blocked", "");
    doc.GetSymbol(0)->m_endOfDay.clear();
    EXPECT_FALSE(doc.ImportHistoryData(source, doc.FindExportFormat("MetaStock")));
    EXPECT_EQ(prompt.asked, (std::vector<std::string>{"Can not write history file '" + data +
                                                      "/blocked/MSFT.txt'"}));
}

TEST_F(ShippedHistory, RenamingMovesTheFileInTheFolderTheWriterUses)
{
    CStockInfo* s = Quote("MSFT", 95.5);
    doc.SaveEndOfDayHistory();
    ASSERT_TRUE(s->RenameEodFile(doc.GetEndOfDayDirectory(), "MSFT-daily.txt"));
    EXPECT_FALSE(Exists(data + "/endofday/MSFT.txt"));
    EXPECT_TRUE(Exists(data + "/endofday/MSFT-daily.txt"));
    doc.SaveEndOfDayHistory();
    const std::string text = ReadFile(data + "/endofday/MSFT-daily.txt");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}
