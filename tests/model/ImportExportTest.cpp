// Export and import: the exact line of every format for one record, export with and without
// append, the symbol-list import and the history imports with their merge.
#include "model/ImportExport.h"
#include "model/HistoryFile.h"
#include "tests/model/FileTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include <sys/resource.h>

using namespace tickora;

using namespace filetest;

namespace {

class ImportExport : public FileTest {
protected:
    void SetUp() override
    {
        FileTest::SetUp();
        UseContraryDisplaySettings();
    }
    // The one fixed record of the line table.
    CStockInfo* Msft()
    {
        CStockInfo* s = Add("MSFT");
        s->m_strCompany = "Microsoft";
        s->m_dLast = 95.5;
        s->m_dChange = 1.25;
        s->m_dVolume = 1234567;
        s->m_dHigh = 96;
        s->m_dLow = 94;
        s->m_dOpen = 94.5;
        s->m_dOpenInterest = 12;
        s->m_tLastUpdate = MakeLocalDateTime(1997, 12, 17, 16, 30);
        return s;
    }
    std::string LineOf(const CStockInfo* s, const CExportFormat& f)
    {
        std::string out;
        doc.WriteFormattedRecord(out, s, f.m_columns, f.m_bQuote, f.m_chSeparator, f.m_bDecimals);
        return out;
    }
    // An end-of-day file in the history format with one line per (day, close).
    void WriteEod(const std::string& name, std::initializer_list<std::pair<int, double>> days)
    {
        HistoryList list;
        for (auto [day, close] : days) {
            auto r = std::make_unique<CHistoryRecord>();
            r->m_tTime = MakeLocalDateTime(1997, 12, day, 16, 0);
            r->m_dClose = close;
            list.push_back(std::move(r));
        }
        ASSERT_TRUE(doc.WriteHistoryFile(dir / ("endofday/" + name), list, nullptr, true));
    }
    // The dates and closes of an end-of-day file, read back.
    std::vector<std::pair<int, double>> EodDays(const std::string& name)
    {
        HistoryList list;
        doc.ReadHistoryFile(dir / ("endofday/" + name), list, "\t", false);
        std::vector<std::pair<int, double>> v;
        for (const auto& r : list)
            v.emplace_back(FieldsOf(r->m_tTime).day, r->m_dClose);
        return v;
    }
    using Days = std::vector<std::pair<int, double>>;
};

}  // namespace

TEST_F(ImportExport, EveryFormatWritesItsExactLine)
{
    const CStockInfo* s = Msft();
    CExportFormat* comma = doc.FindExportFormat("Comma separated");
    CExportFormat* tab = doc.FindExportFormat("Tab separated");
    ASSERT_TRUE(comma && tab);
    // The two table formats take the shown columns of the symbol view at export time.
    comma->m_columns = tab->m_columns = {1, 2, 3, 6, 7, 4, 5, 12};

    struct Case {
        const char* format;
        const char* line;
    };
    const Case cases[] = {
        {"Comma separated", "MSFT,95.5000,1.2500,96.0000,94.0000,1234567,12/17/97 16:30,Microsoft"},
        {"Tab separated",
         "MSFT\t95.5000\t1.2500\t96.0000\t94.0000\t1234567\t12/17/97 16:30\tMicrosoft"},
        {"Quicken (upto 4.0)", "\"MSFT\",\"95.5000\",\"12/17/97\""},
        {"Quicken (5.0, 6.0)", "MSFT 12346 96.0000 94.0000 95.5000 1.2500 12/17/97"},
        {"MetaStock", "MSFT,d,12/17/97,94.5000,96.0000,94.0000,95.5000,12346,12"},
        {"QuoteLink", "MSFT      95.5000"},
        {"Prodigy Quotetrack", "\"MSFT\",\"12/17/1997\",\"95.5000\""},
    };
    ASSERT_EQ(doc.GetExportFormatCount(), 7);
    for (int i = 0; i < 7; ++i) {
        ASSERT_STREQ(doc.GetExportFormat(i)->m_strName.c_str(), cases[i].format);  // list order
        EXPECT_EQ(LineOf(s, *doc.GetExportFormat(i)), std::string(cases[i].line) + "\r\n")
            << cases[i].format;
    }
    EXPECT_EQ(LineOf(s, doc.GetHistoryFormat()),
              "12/17/97\t16:30\t95.5000\t96.0000\t94.0000\t1234567\t94.5000\t0.0000\t0.0000\r\n");
    EXPECT_EQ(doc.GetExportFormat(7), nullptr);
    EXPECT_EQ(doc.FindExportFormat("metastock"), nullptr);  // names are case-sensitive
    std::string none;
    doc.WriteFormattedRecord(none, nullptr, comma->m_columns, false, ',', true);
    EXPECT_TRUE(none.empty());
}

TEST_F(ImportExport, FixedWidthFieldsStripIndexPrefixesAndNeverCut)
{
    CStockInfo* indu = Add("$INDU");
    indu->m_dLast = 7500;
    const CExportFormat& quoteLink = *doc.FindExportFormat("QuoteLink");
    EXPECT_EQ(LineOf(indu, quoteLink), "INDU      7500.0000\r\n");
    CStockInfo* hash = Add("#X");
    EXPECT_EQ(LineOf(hash, quoteLink), "X         0.0000\r\n");
    CStockInfo* longer = Add("ABCDEFGHIJKL");
    EXPECT_EQ(LineOf(longer, quoteLink), "ABCDEFGHIJKL0.0000\r\n");
    // A one-character '$' is not an index: nothing is stripped.
    EXPECT_EQ(LineOf(Add("$"), quoteLink), "$         0.0000\r\n");
}

TEST_F(ImportExport, ExportReplacesOrAppends)
{
    Msft();
    CStockInfo* indu = Add("$INDU");
    indu->m_dLast = 7500;
    const std::string path = dir / "export.txt";
    WriteFile(path, "an older, much longer export that must not survive\r\n");
    const CExportFormat* quoteLink = doc.FindExportFormat("QuoteLink");

    doc.ExportSymbols(path, nullptr, quoteLink);
    const std::string once = "12/17/97\r\nMSFT      95.5000\r\nINDU      7500.0000\r\n";
    EXPECT_EQ(ReadFile(path), once);

    settings.m_bExportAppend = true;
    SymbolList only{indu};
    doc.ExportSymbols(path, &only, quoteLink);
    EXPECT_EQ(ReadFile(path), once + "12/17/97\r\nINDU      7500.0000\r\n");

    // No symbols: nothing is written; without append the file is emptied.
    SymbolList none;
    doc.ExportSymbols(path, &none, quoteLink);
    EXPECT_EQ(ReadFile(path).size(), once.size() + 31);
    settings.m_bExportAppend = false;
    doc.ExportSymbols(path, &none, quoteLink);
    EXPECT_EQ(ReadFile(path), "");

    doc.ExportSymbols(dir / "no/such/dir/x.txt", nullptr, quoteLink);  // nothing happens
    EXPECT_FALSE(Exists(dir / "no"));
}

TEST_F(ImportExport, ExportReportsEveryFailureWithPathAndReasonAndKeepsTheTarget)
{
    Msft();
    const CExportFormat* quoteLink = doc.FindExportFormat("QuoteLink");
    const std::string path = dir / "export.txt";
    std::string error;
    EXPECT_TRUE(doc.ExportSymbols(path, nullptr, quoteLink, &error)) << error;

    // Replacing a directory fails; the directory and the old export stay as they were.
    const std::string folder = dir / "taken.txt";
    std::filesystem::create_directory(folder);
    EXPECT_FALSE(doc.ExportSymbols(folder, nullptr, quoteLink, &error));
    EXPECT_NE(error.find(folder), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << "a temporary file was left behind";

    // A device that takes no byte: the append fails and says why.
    settings.m_bExportAppend = true;
    error.clear();
    EXPECT_FALSE(doc.ExportSymbols("/dev/full", nullptr, quoteLink, &error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(doc.ExportSymbols(dir / "no/such/dir/x.txt", nullptr, quoteLink, &error));
    EXPECT_NE(error.find("no/such/dir/x.txt"), std::string::npos) << error;
    EXPECT_FALSE(doc.ExportSymbols(path, nullptr, nullptr, &error));
}

TEST_F(ImportExport, AnAppendCutShortLeavesTheFileAsItWas)
{
    Msft();
    const CExportFormat* quoteLink = doc.FindExportFormat("QuoteLink");
    const std::string path = dir / "export.txt";
    WriteFile(path, "old export\r\n");
    settings.m_bExportAppend = true;
    // A file size limit just past the old text makes the append fail half-way.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool ok = doc.ExportSymbols(path, nullptr, quoteLink, &error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(ReadFile(path), "old export\r\n") << "the partial append is cut off again";
}

// ---- symbol lists ----

TEST_F(ImportExport, SymbolListTakesSymbolLinesAndCountsDuplicates)
{
    const std::string path = dir / "list.txt";
    WriteFile(path, "MSFT\r\n  IBM\r\n$INDU\n.DJI\n1\n-X\nBRK/A,Berkshire\nGE \t x\n\n$\n@@\n");
    ASSERT_TRUE(doc.ImportSymbolList(path));
    std::vector<std::string> added;
    for (const CStockInfo* s : doc.GetSymbols())
        added.push_back(s->m_strSymbol);
    EXPECT_EQ(added, (std::vector<std::string>{"MSFT", "$INDU", ".DJI", "1", "BRK/A", "GE"}));
    EXPECT_EQ(status.texts.back(), "Added 6 unique symbols; 0 duplicates not added");

    ASSERT_TRUE(doc.ImportSymbolList(path));
    EXPECT_EQ(doc.GetSymbolCount(), 6);
    EXPECT_EQ(status.texts.back(), "Added 0 unique symbols; 6 duplicates not added");

    EXPECT_FALSE(doc.ImportSymbolList(dir / "missing.txt"));
}

TEST_F(ImportExport, SymbolListGoesIntoTheCurrentCategoryAndTellsTheViews)
{
    struct Recorder : IDocumentView {
        void OnUpdate(IDocumentView*, std::uint32_t lHint, const HintPayload& p) override
        {
            hints.emplace_back(lHint, HintSymbol(p));
        }
        std::vector<std::pair<std::uint32_t, CStockInfo*>> hints;
    } view;
    doc.AddView(&view);
    CStockInfo* msft = Add("MSFT");
    CStockInfo* ge = Add("GE");
    const std::uint16_t tech = doc.AddCategory("Tech");
    doc.AddToCategory(ge, tech);
    doc.m_nCurrentView = tech;
    // MSFT exists outside the category, GE is in it already, IBM is new; GE and IBM come twice.
    WriteFile(dir / "l.txt", "MSFT\nGE\nIBM\nGE\nIBM\n");
    ASSERT_TRUE(doc.ImportSymbolList(dir / "l.txt"));
    const SymbolList* members = doc.GetViewSymbols(tech);
    ASSERT_NE(members, nullptr);
    const CStockInfo* ibm = doc.GetSymbol(doc.FindSymbol("IBM"));
    EXPECT_EQ(*members, (SymbolList{ge, msft, const_cast<CStockInfo*>(ibm)}));
    for (const CStockInfo* s : *members)
        EXPECT_EQ(s->m_categoryIds, std::vector<std::uint16_t>{tech}) << s->m_strSymbol;
    EXPECT_EQ(status.texts.back(), "Added 1 unique symbols; 4 duplicates not added");
    ASSERT_EQ(view.hints.size(), 5u);  // one per line, duplicates too
    EXPECT_EQ(view.hints[0], std::make_pair(std::uint32_t(HINT_SYMBOL_ALL), msft));
    // The symbols' ids agree with the member list: a rebuild gives the same members.
    doc.RebuildCategoryMembers();
    EXPECT_EQ(*doc.GetViewSymbols(tech), (SymbolList{msft, ge, const_cast<CStockInfo*>(ibm)}));
    doc.RemoveView(&view);
}

// ---- history imports ----

TEST_F(ImportExport, HistoryImportMergesNewDaysIntoTheEndOfDayFile)
{
    Msft()->m_strEodFile = "MSFT.txt";
    WriteEod("MSFT.txt", {{15, 90}, {17, 95}});
    const std::string path = dir / "import.txt";
    WriteFile(path,
              "MSFT,d,12/19/97,1,1,1,99,10,0\r\n"  // a new day after the series
              "MSFT,d,12/17/97,1,1,1,50,10,0\r\n"  // a day already there: nothing added
              "MSFT,d,12/16/97,1,1,1,92,10,0\n"    // a new day inside the series
              "MSFT,d,12/16/97,1,1,1,93,10,0\n"    // the same new day again: nothing added
              "MSFT,d,12/18\n");                   // too few fields: no date, day 1970
    doc.ImportHistoryData(path, doc.FindExportFormat("MetaStock"));
    Days days = EodDays("MSFT.txt");
    ASSERT_GE(days.size(), 4u);
    // The short line's record has no date of its own; read back it takes a neighbour's date,
    // so it is left out here. The rest: in time order, each day once, the imported closes
    // where the day was new.
    std::erase_if(days, [](const auto& d) { return d.second == 0; });
    EXPECT_EQ(days, (Days{{15, 90}, {16, 92}, {17, 95}, {19, 99}}));
    EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(ImportExport, ADayAlreadyPresentAddsNothingButTheFileIsWrittenAnew)
{
    Msft()->m_strEodFile = "MSFT.txt";
    // A file in another layout (blanks) is read and written back in the history format.
    WriteFile(dir / "endofday/MSFT.txt", "12/17/97 16:00 95 96 94 1000\n");
    WriteFile(dir / "i.txt", "MSFT,d,12/17/97,1,1,1,50,10,0\n");
    doc.ImportHistoryData(dir / "i.txt", doc.FindExportFormat("MetaStock"));
    EXPECT_EQ(ReadFile(dir / "endofday/MSFT.txt"),
              "12/17/97\t16:00\t95.0000\t96.0000\t94.0000\t1000\t0.0000\t0.0000\t0.0000\r\n");
}

TEST_F(ImportExport, MissingSymbolsAreCreatedOnlyWhenTheUserSaysYes)
{
    doc.m_nCurrentView = doc.AddCategory("Imported");
    WriteFile(dir / "i.txt",
              "NEW,d,12/18/97,1,1,1,10,10,0\n"
              "NEW,d,12/18/97,1,1,1,11,10,0\n"  // same day: not added again
              "NEW,d,12/19/97,1,1,1,12,10,0\n"
              "NOPE,d,12/18/97,1,1,1,10,10,0\n"
              "\r\n"  // no symbol: skipped without a question
              ",,,,\n");
    prompt.answers = {PromptAnswer::Yes, PromptAnswer::No};
    doc.ImportHistoryData(dir / "i.txt", doc.FindExportFormat("MetaStock"));
    EXPECT_EQ(
        prompt.asked,
        (std::vector<std::string>{
            "Symbol NEW does not exist in the current document.  Would you like to create it?",
            "Symbol NOPE does not exist in the current document.  Would you like to create "
            "it?"}));
    ASSERT_EQ(doc.GetSymbolCount(), 1);
    const CStockInfo* s = doc.GetSymbol(0);
    EXPECT_EQ(s->m_strSymbol, "NEW");
    EXPECT_EQ(s->m_strEodFile, "NEW.txt");
    EXPECT_EQ(doc.GetViewSymbolCount(static_cast<std::uint16_t>(doc.m_nCurrentView)), 1);
    EXPECT_EQ(EodDays("NEW.txt"), (Days{{18, 10}, {19, 12}}));
    EXPECT_FALSE(Exists(dir / "endofday/NOPE.txt"));
}

TEST_F(ImportExport, ImportOfALongSeriesKeepsTimeOrder)
{
    CStockInfo* s = Msft();
    s->m_strEodFile = "MSFT.txt";
    for (int i = 0; i < 200; i += 2) {  // every other day
        auto r = std::make_unique<CHistoryRecord>();
        r->m_tTime = MakeLocalDateTime(1997, 1, 1 + i, 16, 0);
        s->m_endOfDay.push_back(std::move(r));
    }
    std::string lines;
    for (int i = 199; i >= 0; --i) {  // every day, newest first
        const std::string date = FormatLocalTime(MakeLocalDateTime(1997, 1, 1 + i), "%m/%d/%y");
        lines += "MSFT,d," + date + ",1,1,1," + std::to_string(i) + ",1,0\n";
    }
    WriteFile(dir / "i.txt", lines);
    doc.ImportHistoryData(dir / "i.txt", doc.FindExportFormat("MetaStock"));
    ASSERT_EQ(s->m_endOfDay.size(), 200u);
    for (size_t i = 1; i < s->m_endOfDay.size(); ++i)
        ASSERT_LT(s->m_endOfDay[i - 1]->m_tTime, s->m_endOfDay[i]->m_tTime) << i;
    EXPECT_EQ(s->m_endOfDay[1]->m_dClose, 1);  // day 2 came from the import
    EXPECT_EQ(s->m_endOfDay[0]->m_dClose, 0);  // day 1 was there already
}

TEST_F(ImportExport, SymbolHistoryTakesQuotedLinesOfTheFormatsWidth)
{
    CStockInfo* s = Msft();
    s->m_strEodFile = "MSFT.txt";
    WriteEod("MSFT.txt", {{17, 95}});
    const std::string source = "\"MSFT\",\"96\",\"12/18/97\"\r\n"
                               "\"MSFT\",\"97\",\"12/17/97\"\n"  // day present: nothing added
                               "\"MSFT\",\"98\"\n"               // two fields: skipped
                               "\"MSFT\",\"99\",\"12/19/97\",\"x\"\n";  // four fields: skipped
    doc.ImportSymbolHistory(s, source, doc.FindExportFormat("Quicken (upto 4.0)"));
    EXPECT_EQ(EodDays("MSFT.txt"), (Days{{17, 95}, {18, 96}}));
    EXPECT_EQ(s->m_dLast, 95.5);  // the symbol itself is not changed

    // Without one line of the right width the file is not written.
    WriteEod("MSFT.txt", {{1, 1}});
    s->m_endOfDay.clear();
    doc.ImportSymbolHistory(s, "\"a\",\"b\"\n", doc.FindExportFormat("Quicken (upto 4.0)"));
    EXPECT_EQ(EodDays("MSFT.txt"), (Days{{1, 1}}));
}
