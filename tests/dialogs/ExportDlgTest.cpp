// The Export To File dialog: proposals, remembered choices, and honest success and failure.
#include "dialogs/ExportDlg.h"
#include "tests/dialogs/DialogTestSupport.h"

#include "model/ExportChoice.h"
#include "model/FieldIds.h"
#include "model/Settings.h"
#include "tests/model/FileTestSupport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tickora;
using dialogtest::ScriptedHost;

namespace {

// Runs the export dialog on a real document and real files in a temporary folder, with the user's
// part played by the test. FakeView supplies the selection and the columns, askSavePath returns a
// path set beforehand, and a script queued by PressExport works the dialog's buttons. That script
// must be queued before RunExportDlg, which does not return while the dialog is open. The
// proposals, status texts and warnings are collected and compared with the written files and with
// what doc and settings remember.
class FakeView : public IExportView {
public:
    SymbolList GetSelectedSymbols() const override { return selected; }
    std::vector<std::uint32_t> GetColumnFieldIds() const override { return columns; }
    SymbolList selected;
    std::vector<std::uint32_t> columns{FIELD_SYMBOL, FIELD_PRICE};
};

class ExportDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.SetSettings(&settings);
        // The symbols are numbered in the order they are added, so KO is number 2, and each has a
        // last price of 10.
        for (const char* sym : {"IBM", "MSFT", "KO"})
            doc.GetSymbol(doc.AddSymbol(sym))->m_dLast = 10;
        doc.SetPathName(dir / "portfolio.stk");
        // Cleared after the setup steps, so that IsModified tells only what the export did.
        doc.SetModifiedFlag(false);
        ctx.host = sh.host;
        ctx.pDoc = &doc;
        ctx.pSettings = &settings;
        ctx.pView = &view;
        ctx.strProgramFolder = dir / "program";
        ctx.setStatusText = [this](const QString& t) { status.push_back(t.toStdString()); };
        ctx.askSavePath = [this](const QString&, const QString& proposedPath, const QString&,
                                 const QString&) {
            proposed.push_back(proposedPath.toStdString());
            return answer;
        };
    }
    std::string Read(const std::string& path)
    {
        // A file that cannot be opened reads as an empty string, so a check for non-empty text
        // also proves that the file exists.
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Presses Export... in the dialog, then leaves it with Cancel if it stayed open.
    void PressExport(bool* pStayed = nullptr, int nSelection = -1, bool bAppend = false)
    {
        // The arguments are captured by value because the script runs after this function has
        // returned. pStayed must point to a variable that lives until RunExportDlg is done.
        sh.scripts.push_back([=, this](QDialog& d) {
            // The cast holds only while the export dialog is the one the host hands over; a script
            // left in the queue would meet the next dialog opened.
            auto& dlg = static_cast<CExportDlg&>(d);
            // A selection of -1 leaves the dialog's own choice in place.
            if (nSelection >= 0)
                QTest::mouseClick(dlg.GetSelectionGroup()->button(nSelection), Qt::LeftButton);
            if (bAppend)
                QTest::mouseClick(dlg.GetAppendBox(), Qt::LeftButton);
            QTest::keyClick(&d, Qt::Key_Return);
            // Read inside the script, because the host rejects a dialog that is still open once
            // the script ends.
            if (pStayed)
                *pStayed = d.isVisible();
        });
    }

    filetest::TempDir dir;
    ScriptedHost sh;
    CSettings settings;
    CQuotewellDoc doc;
    FakeView view;
    CExportContext ctx;
    std::vector<std::string> status;
    std::vector<std::string> proposed;
    // An empty answer stands for a cancelled Save As.
    QString answer;
};

TEST_F(ExportDlgTest, ExportStoresTheNameAndTheChoicesAndReportsSuccess)
{
    const std::string out = dir / "out";
    std::filesystem::create_directory(out);
    answer = QString::fromStdString(out + "/mine.txt");
    PressExport(nullptr, EXPORT_SELECTED_SYMBOLS);
    view.selected = {doc.GetSymbol(2)};
    ASSERT_TRUE(RunExportDlg(ctx));
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_EQ(proposed[0], dir / "portfolio.txt") << "the document's folder and title";
    // Price follows symbol as in the view's columns, so the first five characters are "KO,10".
    EXPECT_EQ(Read(out + "/mine.txt").substr(0, 5), "KO,10") << "selected symbol, view columns";
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0], "Data exported to '" + out + "/mine.txt'");
    EXPECT_EQ(doc.m_strExportFile, "mine.txt");
    EXPECT_TRUE(doc.IsModified()) << "the stored name is saved with the document";
    // The name and the folder are kept apart: mine.txt in the document, its folder in the
    // settings.
    EXPECT_EQ(settings.m_strExportPath, out);
    EXPECT_EQ(settings.m_nExportSymbols, EXPORT_SELECTED_SYMBOLS);

    // The next export proposes the same file in the remembered folder.
    PressExport();
    ASSERT_TRUE(RunExportDlg(ctx));
    EXPECT_EQ(proposed[1], out + "/mine.txt");
}

TEST_F(ExportDlgTest, AFailedWriteNamesThePathAndTheReasonAndChangesNothing)
{
    const std::string taken = dir / "taken.txt";
    // A folder in the file's place stops the write for any account, which missing permissions
    // would not do for root.
    std::filesystem::create_directory(taken);  // a folder where the file should go
    answer = QString::fromStdString(taken);
    bool bStayed = false;
    PressExport(&bStayed);
    EXPECT_FALSE(RunExportDlg(ctx));
    EXPECT_TRUE(bStayed) << "the dialog stays for another choice";
    ASSERT_EQ(sh.warnings.size(), 1u);
    EXPECT_NE(sh.warnings[0].find("Unable to export to '" + taken + "'"), std::string::npos)
        << sh.warnings[0];
    EXPECT_GT(sh.warnings[0].find('\n'), 0u) << "and the reason";
    EXPECT_TRUE(status.empty()) << "no success is reported";
    EXPECT_TRUE(doc.m_strExportFile.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(std::filesystem::is_directory(taken));
}

TEST_F(ExportDlgTest, AFailedAppendIsReportedNotAnnounced)
{
    // On Linux this device can be opened but each write fails as on a full disk, so the error
    // appears only after the open has succeeded.
    answer = QStringLiteral("/dev/full");  // takes no byte
    bool bStayed = false;
    PressExport(&bStayed, -1, true);
    EXPECT_FALSE(RunExportDlg(ctx));
    EXPECT_TRUE(bStayed);
    ASSERT_EQ(sh.warnings.size(), 1u);
    EXPECT_NE(sh.warnings[0].find("'/dev/full'"), std::string::npos) << sh.warnings[0];
    EXPECT_TRUE(status.empty());
}

TEST_F(ExportDlgTest, CancelInSaveAsKeepsTheDialogAndAnImmediateExportNeedsNoQuestion)
{
    bool bStayed = false;
    PressExport(&bStayed);
    // answer was never set, so Save As counts as cancelled and nothing is exported.
    EXPECT_FALSE(RunExportDlg(ctx));
    EXPECT_TRUE(bStayed);
    EXPECT_FALSE(doc.IsModified());

    settings.m_strExportPath = dir / "program";
    std::filesystem::create_directory(dir / "program");
    // The folder from the settings and this name from the document together give the target,
    // program/daily.txt.
    doc.m_strExportFile = "daily.txt";
    EXPECT_TRUE(RunExportDlg(ctx, false));
    // The single proposal comes from the cancelled run above; the immediate export added none.
    EXPECT_EQ(proposed.size(), 1u) << "no Save As for an immediate export";
    EXPECT_FALSE(Read(dir / "program/daily.txt").empty());
    ASSERT_EQ(status.size(), 1u);
}

}  // namespace
