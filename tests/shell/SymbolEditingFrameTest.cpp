// The symbol list's editing in the real main window, through its routed commands: a new
// symbol typed into the list, a purchase, alert limits in the property sheet, the document
// saved, and a second window that opens it and finds everything as it was.
#include "shell/MainFrame.h"

#include "controls/InPlaceEdit.h"
#include "dialogs/PurchaseDlg.h"
#include "dialogs/TradeForm.h"
#include "model/QuotewellDoc.h"
#include "model/SettingsStore.h"
#include "model/StockInfo.h"
#include "quotes/ServerParamsCodec.h"
#include "res/CommandIds.h"
#include "shell/CommandRouter.h"
#include "shell/TrayNotifyIcon.h"
#include "symbolsheet/SymGeneralPage.h"
#include "symbolsheet/SymPropertySheet.h"
#include "views/BaseReportView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace tickora;

namespace {

// Edits a symbol in a real main window by sending commands through its router and key presses to
// its widgets, then saves the document and reads it back in a second window. Make builds a window
// on the fixture's store, clock and parameters file, and RunWithDialog runs a command that opens a
// modal dialog while a script operates it. The two windows share the store and folder but not the
// document, so what the second one shows of the symbol has come from the saved file.
class SymbolEditingFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        ::setenv("XDG_DATA_HOME", (m_tmp.path() + "/data").toLocal8Bit().constData(), 1);
        CTrayNotifyIcon::SetAvailableForTesting(0);
    }
    void TearDown() override { CTrayNotifyIcon::SetAvailableForTesting(-1); }

    std::unique_ptr<CMainFrame> Make()
    {
        const QString dir = m_tmp.path() + "/params";
        // The second window of a test finds the file already there and uses it again.
        if (!QFile::exists(dir + "/tkr.dat")) {
            QDir().mkpath(dir);
            QFile f(dir + "/tkr.dat");
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            const std::string image = ScrambleServerParams("[System]\r\nVersion=02218000\r\n");
            f.write(image.data(), static_cast<qint64>(image.size()));
        }
        CMainFrameServices services;
        services.pStore = &store;
        // Time comes from the fixture, so it stands still and is the same for both windows.
        services.clock = [this] { return now; };
        services.serverParamsDirs = {dir.toStdString()};
        // Prompts are answered at once, since nobody is there to click: plain notices with Ok,
        // questions with No.
        services.prompt = [](std::string_view, PromptButtons buttons) {
            return buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::No;
        };
        auto frame = std::make_unique<CMainFrame>(services);
        frame->Create();
        frame->InitialUpdate();
        frame->show();
        return frame;
    }

    // Runs a command whose modal dialog the script drives once it is open.
    static void RunWithDialog(CMainFrame& f, unsigned id, std::function<void(QDialog&)> script)
    {
        // Queued before Execute, which does not return while the dialog is open. The timer fires
        // in the dialog's own event loop, when the dialog is the active modal widget.
        QTimer::singleShot(0, [script] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dlg);
            script(*dlg);
            // A script that fails to close the dialog would leave Execute waiting forever, so it
            // is cancelled here.
            if (dlg->isVisible())
                dlg->reject();
        });
        EXPECT_TRUE(f.Router()->Execute(id));
    }

    QTemporaryDir m_tmp;
    CMemorySettingsStore store;
    Time64 now = 1717430400;
};

}  // namespace

TEST_F(SymbolEditingFrame, AddPurchaseLimitsSaveAndReopen)
{
    const std::string path = (m_tmp.path() + "/mine.stk").toStdString();
    {
        auto f = Make();
        CBaseReportView* view = f->ReportView();
        ASSERT_TRUE(f->Router()->Execute(ID_SYMBOL_NEW));
        CInPlaceEdit* editor = view->ActiveEditor();
        ASSERT_TRUE(editor);
        // Selects whatever the editor already contains, so that the typed text replaces it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, "ibm");
        QTest::keyClick(editor, Qt::Key_Return);
        CQuotewellDoc& doc = f->Document();
        ASSERT_EQ(doc.GetSymbolCount(), 1);
        // Belongs to this window's document; the second window has its own object for the same
        // symbol.
        CStockInfo* ibm = doc.GetSymbol(0);
        // Typed in lower case, stored in upper case.
        EXPECT_EQ(ibm->m_strSymbol, "IBM");
        // Gives the symbol a last price without a quote; the high limit of 150 entered later lies
        // above it.
        ibm->m_dLast = 100;
        // The purchase command works on the selected row, so the symbol is selected first.
        view->SelectRows({view->FindSymbolRow(ibm)});

        RunWithDialog(*f, ID_SYMBOL_ENTERPURCHASE, [](QDialog& dlg) {
            // The cast is unchecked and relies on the purchase command opening this dialog class.
            auto& purchase = static_cast<CPurchaseDlg&>(dlg);
            QLineEdit* shares = purchase.Form().m_pShares;
            // Replaces any share count already in the field; without it the digits would be added
            // to that text.
            shares->selectAll();
            QTest::keyClicks(shares, "10");
            QTest::mouseClick(purchase.Form().m_pOk, Qt::LeftButton);
        });
        ASSERT_EQ(ibm->GetLotCount(), 1);
        EXPECT_EQ(ibm->GetLot(0)->m_dShares, 10);

        view->SelectRows({view->FindSymbolRow(ibm)});
        RunWithDialog(*f, ID_SYMBOL_PROPERTIES, [](QDialog& dlg) {
            auto& sheet = static_cast<CSymPropertySheet&>(dlg);
            // The page is chosen explicitly, so the test does not depend on which one the sheet
            // opens with.
            sheet.SetActivePage(0);
            QLineEdit* high = sheet.GeneralPage()->HighEdit();
            high->setFocus();
            QTest::keyClicks(high, "150");
            QTest::mouseClick(sheet.OkButton(), Qt::LeftButton);
        });
        EXPECT_EQ(ibm->m_dAlertHigh, 150);
        EXPECT_FALSE(ibm->m_bRequestPending);
        EXPECT_TRUE(doc.IsModified());
        // Saved to a given path directly, so no file dialog is involved.
        ASSERT_TRUE(doc.OnSaveDocument(path));
        f->close();
    }
    // The first window is closed and destroyed by now, so nothing can be taken over from its
    // memory.
    auto again = Make();
    ASSERT_TRUE(again->OpenDocumentFile(QString::fromStdString(path)));
    CQuotewellDoc& doc = again->Document();
    ASSERT_EQ(doc.GetSymbolCount(), 1);
    const CStockInfo* ibm = doc.GetSymbol(0);
    EXPECT_EQ(ibm->m_strSymbol, "IBM");
    ASSERT_EQ(ibm->GetLotCount(), 1);
    EXPECT_EQ(ibm->GetLot(0)->m_dShares, 10);
    EXPECT_EQ(ibm->m_dAlertHigh, 150);
    EXPECT_EQ(again->ReportView()->RowCount(), 2) << "the symbol and the TOTAL row";
}
