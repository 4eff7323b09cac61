// The Export To File proposals and the export run: which symbols, which columns, which file.
#include "model/ExportChoice.h"

#include "model/Settings.h"
#include "tests/model/FileTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace tickora;

namespace {

// Checks what an export proposes and writes: folder and file name come from small functions over
// plain strings, symbols and columns from RunExport on a three-symbol document. The fixture builds
// that document, and each run test fills one request, runs it and reads the written file back as
// text. The request and its path are reused from run to run, so later expectations depend on what
// earlier runs left on disk.
TEST(ExportChoice, ProposalsFollowSettingThenDocumentThenProgram)
{
    EXPECT_EQ(ProposeExportFolder("/data/exports", "/home/u/p.stk", "/opt/t"), "/data/exports");
    EXPECT_EQ(ProposeExportFolder("", "/home/u/p.stk", "/opt/t"), "/home/u");
    EXPECT_EQ(ProposeExportFolder("", "p.stk", "/opt/t"), "/opt/t");
    EXPECT_EQ(ProposeExportFolder("", "", "/opt/t"), "/opt/t");

    struct Case {
        const char* stored;
        const char* title;
        const char* want;
    };
    // The extension is matched without regard to case, and the rest of the title keeps its own, so
    // Portfolio.STK gives Portfolio.txt. A title of just .stk has no name left and gives
    // unknown.txt.
    const Case cases[] = {
        {"", "portfolio.stk", "portfolio.txt"},    {"", "Portfolio.STK", "Portfolio.txt"},
        {"", "Untitled", "unknown.txt"},           {"", ".stk", "unknown.txt"},
        {"last.txt", "portfolio.stk", "last.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProposeExportFileName(c.stored, c.title), c.want) << c.title;
    EXPECT_EQ(FolderOfPath("/a/b/c.txt"), "/a/b");
    EXPECT_EQ(NameOfPath("/a/b/c.txt"), "c.txt");
}

class ExportRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.SetSettings(&settings);
        // Symbols take the indexes 0, 1 and 2 in this order; GetSymbol(1) below is therefore MSFT,
        // and the tests count on the same numbering.
        for (const char* sym : {"IBM", "MSFT", "KO"}) {
            CStockInfo* s = doc.GetSymbol(doc.AddSymbol(sym));
            s->m_dLast = 10;
        }
        const std::uint16_t cat = doc.AddCategory("Tech");
        doc.AddToCategory(doc.GetSymbol(1), cat);
        doc.RebuildCategoryMembers();
        doc.m_nCurrentView = cat;
    }
    std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    CSettings settings;
    CQuotewellDoc doc;
    filetest::TempDir dir;
};

TEST_F(ExportRun, SelectionAndViewColumnsChooseWhatIsWritten)
{
    CExportRequest r;
    r.strPath = dir / "out.txt";
    r.nFormat = 0;  // comma separated
    r.viewColumns = {FIELD_PRICE, FIELD_SYMBOL};
    struct Case {
        int selection;
        const char* want;
        const char* why;
    };
    const Case cases[] = {
        {EXPORT_ENTIRE_DOCUMENT, "IBM,MSFT,KO", "every symbol"},
        {EXPORT_CURRENT_CATEGORY, "MSFT", "the current category"},
        {EXPORT_SELECTED_SYMBOLS, "KO,IBM", "the selection in list order"},
        {7, "IBM,MSFT,KO", "an unknown choice is the entire document"},
    };
    // Picked against document order, so the expected KO,IBM shows that the list's own order is
    // written.
    r.selected = {doc.GetSymbol(2), doc.GetSymbol(0)};
    for (const Case& c : cases) {
        r.nSelection = c.selection;
        std::string error;
        ASSERT_TRUE(RunExport(doc, r, &error)) << error;
        const std::string text = Read(r.strPath);
        std::string symbols;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            // Price first, then the symbol: the view's dragged order.
            const std::size_t comma = line.rfind(',');
            ASSERT_NE(comma, std::string::npos) << line;
            std::string sym = line.substr(comma + 1);
            // The file is read in binary and getline drops just the line feed, so a carriage
            // return may still be here.
            if (!sym.empty() && sym.back() == '\r')
                sym.pop_back();
            // A quoted symbol loses both quotes: IBM in quotes is 5 characters, and substr(1, 3)
            // leaves IBM.
            if (!sym.empty() && sym.front() == '"')
                sym = sym.substr(1, sym.size() - 2);
            symbols += (symbols.empty() ? "" : ",") + sym;
        }
        EXPECT_EQ(symbols, c.want) << c.why;
    }
    EXPECT_EQ(doc.GetExportFormat(0)->m_columns, MakeDefaultExportFormats()[0]->m_columns)
        << "the document's format is not changed by an export";
}

TEST_F(ExportRun, AppendAddsAndAFailureKeepsTheFile)
{
    CExportRequest r;
    r.strPath = dir / "out.txt";
    r.nFormat = 1;
    std::string error;
    ASSERT_TRUE(RunExport(doc, r, &error));
    const std::string once = Read(r.strPath);
    r.bAppend = true;
    ASSERT_TRUE(RunExport(doc, r, &error));
    EXPECT_EQ(Read(r.strPath), once + once);
    // The run must fail at this format number. Append is still on, so the file must come through
    // with neither lines added nor contents cut.
    r.nFormat = 99;
    EXPECT_FALSE(RunExport(doc, r, &error));
    EXPECT_EQ(Read(r.strPath), once + once);
}

}  // namespace
