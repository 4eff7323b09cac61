// The symbol property sheet: its pages for one symbol, an index and several; Cancel as an
// undo of every tranche change; the History names through the sanitiser; three-state
// overrides that leave disagreeing symbols alone.
#include "symbolsheet/SymPropertySheet.h"

#include "controls/TitleTipListCtrl.h"
#include "dialogs/PurchaseDlg.h"
#include "dialogs/TradeForm.h"
#include "quotes/QuoteServerList.h"
#include "symbolsheet/SymAdvancedPage.h"
#include "symbolsheet/SymGeneralPage.h"
#include "symbolsheet/SymHistoryPage.h"
#include "symbolsheet/SymPortfolioPage.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/dialogs/PortfolioDialogFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

using namespace tickora;

namespace {

// Works the symbol property sheet through its widgets and then compares the symbols, the document
// and the warnings with what should have changed. The usual path is to fill m_selection, call
// Prepare to build the pages for it, edit, and finish with Apply, OK or reject. Document,
// settings, cash and the prompt answers come from the base fixture, and dialogs opened from the
// sheet run through scripts queued beforehand. The remembered start page is static and outlives a
// sheet, so SetUp resets it for every test.
class SymbolSheet : public PortfolioDialogTest {
protected:
    void SetUp() override
    {
        // Comes first, because the context it prepares is copied into sheetCtx below.
        PortfolioDialogTest::SetUp();
        servers.AddBuiltinServers();
        sheetCtx.portfolio = ctx;
        // Sends modal dialogs to the scripted host; a real modal loop would wait for a user.
        sheetCtx.portfolio.host.runModal = scripted.host.runModal;
        sheetCtx.pServers = &servers;
        CSymPropertySheet::SetRememberedPage(0);
    }

    // Records views' hints.
    struct HintLog : IDocumentView {
        // Kept in order of arrival, so a test can check both which hints came and how many.
        std::vector<std::uint32_t> hints;
        void OnUpdate(IDocumentView*, std::uint32_t h, const HintPayload&) override
        {
            hints.push_back(h);
        }
    };

    CQuoteServerList servers;
    CSymbolSheetContext sheetCtx;
    dialogtest::ScriptedHost scripted;
};

// A check box or radio button takes a click on its mark, not anywhere in its wide row.
void ClickMark(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Titles in tab order, so comparing the result checks the set of pages and their sequence at once.
std::vector<QString> Titles(const CPropertySheet& sheet)
{
    std::vector<QString> out;
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        out.push_back(sheet.GetPage(i)->Title());
    return out;
}

}  // namespace

TEST_F(SymbolSheet, PagesAndTheRememberedStartPage)
{
    CStockInfo* index = doc.GetSymbol(doc.AddSymbol("^DJI"));
    struct Case {
        std::vector<CStockInfo*> symbols;
        // An index into the full set of four pages: General 0, Portfolio 1, History 2, Advanced 3.
        int remembered;
        std::vector<QString> pages;
        // The position among the pages really present. For an index symbol, remembered 3 is
        // Advanced, which sits at 2 because Portfolio is absent; remembered 1 is Portfolio itself,
        // so the sheet falls back to 0.
        int start;
    } cases[] = {
        {{symbol}, 1, {"General", "Portfolio", "History", "Advanced"}, 1},
        {{index}, 3, {"General", "History", "Advanced"}, 2},
        {{index}, 1, {"General", "History", "Advanced"}, 0},
        {{symbol, index}, 0, {"History", "Advanced"}, 0},
        {{symbol, index}, 3, {"History", "Advanced"}, 1},
    };
    for (const Case& c : cases) {
        // Set before the sheet is prepared, since that is when the start page is chosen.
        CSymPropertySheet::SetRememberedPage(c.remembered);
        CSymPropertySheet sheet(sheetCtx, QStringLiteral("Properties"));
        sheet.m_selection = c.symbols;
        sheet.Prepare();
        EXPECT_EQ(Titles(sheet), c.pages);
        EXPECT_EQ(sheet.GetActiveIndex(), c.start) << c.remembered;
    }
    // Closing an index's sheet on History remembers History of the four pages.
    CSymPropertySheet sheet(sheetCtx, QStringLiteral("Properties"));
    sheet.m_selection = {index};
    sheet.Prepare();
    // Position 1 is History on this three-page sheet; it must be stored as 2, its place among the
    // four.
    sheet.SetActivePage(1);
    sheet.reject();
    EXPECT_EQ(CSymPropertySheet::RememberedPage(), 2);

    CSymPropertySheet empty(sheetCtx, QStringLiteral("Properties"));
    // With no symbols selected DoModal has to give Rejected by itself, as nothing here would close
    // an open dialog.
    EXPECT_EQ(empty.DoModal(), QDialog::Rejected);
}

TEST_F(SymbolSheet, CancelPutsEveryTrancheBackExactly)
{
    AddLot(10, 15, 5);
    AddLot(20, 16, 0, MakeLocalDateTime(2024, 6, 1));
    AddLot(-5, 18);
    CStockInfo before;
    // The yardstick for the final comparison, taken before the sheet can touch the symbol.
    before.CopyFrom(*symbol);

    CSymPropertySheet sheet(sheetCtx, QStringLiteral("Properties"));
    sheet.m_selection = {symbol};
    sheet.Prepare();
    Show(&sheet);
    CSymPortfolioPage* page = sheet.PortfolioPage();
    sheet.SetActivePage(page);
    ASSERT_EQ(page->List()->topLevelItemCount(), 3);
    EXPECT_FALSE(page->EditButton()->isEnabled());
    // Select two rows with the mouse (Ctrl for the second) and remove them.
    prompt.answers = {PromptAnswer::Yes};
    settings.m_bConfirmSymDelete = true;
    QTreeWidget* list = page->List();
    // Item views take mouse events on their viewport, so the row centres are given in viewport
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(0)).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->topLevelItem(2)).center());
    // Edit works on a single tranche, so it is off with two rows selected just as with none, while
    // Remove accepts several.
    EXPECT_FALSE(page->EditButton()->isEnabled());
    EXPECT_TRUE(page->RemoveButton()->isEnabled());
    Click(page->RemoveButton());
    // Three tranches less the two selected leave one, and a single question covers both.
    EXPECT_EQ(symbol->GetLotCount(), 1);
    EXPECT_EQ(prompt.asked.size(), 1u);

    // A purchase from the page: a new tranche, its Buy and the cash debit.
    scripted.scripts.push_back([](QDialog& dlg) {
        // The cast holds only because the purchase dialog is the next one to open; a script queued
        // for another dialog would break it.
        auto& purchase = static_cast<CPurchaseDlg&>(dlg);
        PortfolioDialogTest::Type(purchase.Form().m_pShares, QStringLiteral("10"));
        PortfolioDialogTest::Click(purchase.Form().m_pOk);
    });
    answers = {0};
    // Counted after the removal and before the purchase, so the differences below belong to the
    // purchase alone.
    const int nTransactions = doc.GetTransactionCount();
    const double dCash = cash->m_dLast;
    Click(sheet.findChild<QPushButton*>(QStringLiteral("1060")));
    EXPECT_EQ(symbol->GetLotCount(), 2);
    EXPECT_EQ(doc.GetTransactionCount(), nTransactions + 1);

    // Cancel restores the tranches only: the two present now become the original three, while the
    // recorded Buy and its cash debit are kept.
    sheet.reject();
    EXPECT_TRUE(symbol->IsEqual(before)) << "every tranche back as it was";
    EXPECT_EQ(symbol->GetLotCount(), 3);
    EXPECT_EQ(doc.GetTransactionCount(), nTransactions + 1) << "the Buy stays";
    EXPECT_LT(cash->m_dLast, dCash) << "the cash debit stays";
}

// Apply moves the point that Cancel returns to. The removal and the notes are applied first, so
// the reject afterwards has nothing left to undo.
TEST_F(SymbolSheet, ApplyCommitsTranchesAndNotesBeforeALaterCancel)
{
    AddLot(10, 15);
    AddLot(20, 16);
    settings.m_bConfirmSymDelete = false;
    CSymPropertySheet sheet(sheetCtx, QStringLiteral("Properties"));
    sheet.m_selection = {symbol};
    sheet.Prepare();
    Show(&sheet);
    CSymPortfolioPage* page = sheet.PortfolioPage();
    sheet.SetActivePage(page);
    // Selected directly, because this test is about Apply and not about mouse selection.
    page->List()->topLevelItem(0)->setSelected(true);
    Click(page->RemoveButton());
    EXPECT_TRUE(prompt.asked.empty()) << "no question with the confirmation off";
    page->NotesEdit()->setPlainText(QStringLiteral("watch it"));
    Click(sheet.ApplyButton());
    sheet.reject();
    EXPECT_EQ(symbol->GetLotCount(), 1);
    EXPECT_EQ(symbol->m_strNotes, "watch it");
}

TEST_F(SymbolSheet, GeneralPageLimitsAndName)
{
    // The price of 20 is above the high limit of 19, so the alert flag set here agrees with the
    // limits at the start.
    symbol->m_dLast = 20;
    symbol->m_dAlertHigh = 19;
    symbol->m_bAlert = true;
    HintLog log;
    // The log is a local object while the document belongs to the fixture, so it has to be removed
    // again at the end of the test.
    doc.AddView(&log);
    CSymPropertySheet sheet(sheetCtx, QStringLiteral("Properties"));
    sheet.m_selection = {symbol};
    sheet.Prepare();
    Show(&sheet);
    CSymGeneralPage* page = sheet.GeneralPage();
    // The markup in the name must appear as plain characters and not be rendered.
    EXPECT_EQ(page->NameEdit()->text(), "<b>Xyz</b> Corp");
    Type(page->HighEdit(), QString());
    // The grouping comma is accepted: "1,000.5" is stored as 1000.5. The emptied high limit
    // becomes 0, which means no limit.
    Type(page->LowEdit(), QStringLiteral("1,000.5"));
    EXPECT_TRUE(sheet.ApplyButton()->isEnabled());
    Click(sheet.ApplyButton());
    EXPECT_EQ(symbol->m_dAlertHigh, 0);
    EXPECT_EQ(symbol->m_dAlertLow, 1000.5);
    EXPECT_TRUE(symbol->m_bAlert) << "20 is below the new low limit";
    EXPECT_TRUE(log.hints.empty()) << "name unchanged: no name hint";

    // The text cannot be read as a number, so the low limit becomes 0 as well. With both limits
    // off the alert must clear.
    Type(page->LowEdit(), QStringLiteral("abc"));
    Type(page->NameEdit(), QStringLiteral("Xyz Inc"));
    Click(sheet.OkButton());
    EXPECT_EQ(symbol->m_dAlertLow, 0) << "an unreadable limit is off";
    EXPECT_FALSE(symbol->m_bAlert);
    EXPECT_EQ(symbol->m_strCompany, "Xyz Inc");
    // Exactly one hint for the changed name; the limits changed in the same step add none.
    EXPECT_EQ(log.hints, std::vector<std::uint32_t>{HINT_SYMBOL_NAME});
    // Without this the document would keep a pointer to a log that is about to be destroyed.
    doc.RemoveView(&log);
}

TEST_F(SymbolSheet, HistoryNamesPassTheSanitiser)
{
    settings.m_bAutoExport = true;
    CStockInfo* msft = doc.GetSymbol(doc.AddSymbol("MSFT"));
    // Only a plain file name passes. Path separators, a parent directory, a control character and
    // an empty name are refused.
    struct Case {
        QString name;
        bool ok;
    } cases[] = {
        {"msft-2.txt", true}, {"", false},          {"../escape.txt", false},
        {"a/b.txt", false},   {"c:\\x.txt", false}, {QString("a\x01.txt"), false},
    };
    for (const Case& c : cases) {
        warnings.clear();
        // The accepted case stores its name in the symbol; left there, it would replace the
        // suggested "msft.txt" in the next round.
        msft->m_strIntradayFile.clear();
        // Collects warnings instead of showing them, so a refusal can be checked by its number and
        // text.
        sheetCtx.portfolio.host.warn = [this](const QString& t) { warnings.push_back(ToAnsi(t)); };
        CSymPropertySheet sheet(sheetCtx, QStringLiteral("Properties"));
        sheet.m_selection = {msft};
        sheet.Prepare();
        CSymHistoryPage* page = sheet.HistoryPage();
        EXPECT_EQ(page->IntradayName()->text(), "msft.txt");
        page->OverrideBox()->setChecked(true);
        page->IntradayBox()->setChecked(true);
        page->IntradayName()->setText(c.name);
        // The page is called directly, so its own verdict is seen without the rest of the sheet.
        EXPECT_EQ(page->OnApply(), c.ok) << c.name.toStdString();
        if (c.ok) {
            EXPECT_EQ(msft->m_strIntradayFile, ToAnsi(c.name));
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            // An empty name has its own message; the other refused names share one.
            EXPECT_EQ(warnings[0],
                      c.name.isEmpty() ? "Enter filename" : "Invalid character(s) in filename");
        }
    }
}

TEST_F(SymbolSheet, SeveralSymbolsLeaveWhatTheyDisagreeOn)
{
    settings.m_bAutoExport = true;
    CStockInfo* a = doc.GetSymbol(doc.AddSymbol("AAA"));
    CStockInfo* b = doc.GetSymbol(doc.AddSymbol("BBB"));
    CStockInfo* c = doc.GetSymbol(doc.AddSymbol("CCC"));
    // Only the first symbol saves intraday data, which is the disagreement the half-checked box
    // shows below.
    a->m_bSaveIntraday = true;
    a->m_nQuoteServer = 2;
    b->m_nQuoteServer = 3;
    c->m_nQuoteServer = 3;
    b->m_bError = true;
    CSymPropertySheet sheet(sheetCtx, QStringLiteral("Properties"));
    sheet.m_selection = {a, b, c};
    sheet.Prepare();
    Show(&sheet);
    CSymHistoryPage* history = sheet.HistoryPage();
    EXPECT_EQ(history->IntradayBox()->checkState(), Qt::PartiallyChecked);
    // The name stays off while several symbols are selected, as one file name could not suit them
    // all.
    EXPECT_FALSE(history->IntradayName()->isEnabled());
    CSymAdvancedPage* advanced = sheet.AdvancedPage();
    // All three symbols override the service, so the box is fully checked although they name
    // services 2, 3 and 3; only the list is left without a choice.
    EXPECT_EQ(advanced->ServerBox()->checkState(), Qt::Checked);
    EXPECT_EQ(advanced->ServerList()->currentIndex(), -1) << "two different services";
    EXPECT_EQ(advanced->UpdateBox()->checkState(), Qt::Unchecked);

    // Untouched: nothing changes, each keeps its own service.
    ASSERT_TRUE(sheet.Apply());
    // A half-checked box and an empty list mean "leave alone", so applying them must not level the
    // symbols.
    EXPECT_TRUE(a->m_bSaveIntraday);
    EXPECT_FALSE(b->m_bSaveIntraday);
    EXPECT_EQ(a->m_nQuoteServer, 2);
    EXPECT_EQ(b->m_nQuoteServer, 3);

    // Choosing a service sets all three and clears the error of those that change.
    sheet.SetActivePage(advanced);
    // Looked up by service id, since the position in the list need not equal the id.
    advanced->ServerList()->setCurrentIndex(advanced->ServerList()->findData(5));
    ASSERT_TRUE(sheet.Apply());
    for (CStockInfo* s : {a, b, c})
        EXPECT_EQ(s->m_nQuoteServer, 5);
    // The service went from 3 to 5, so an error reported under the old one no longer applies.
    EXPECT_FALSE(b->m_bError);
}

TEST_F(SymbolSheet, AdvancedOverridesOfOneSymbol)
{
    symbol->m_nQuoteServer = 4;
    symbol->m_bError = true;
    symbol->m_nRetryCount = 3;
    // The symbol has no interval of its own here, so the page offers this general value in its
    // minutes field.
    settings.m_nUpdateInterval = 15;
    CSymPropertySheet sheet(sheetCtx, QStringLiteral("Properties"));
    sheet.m_selection = {symbol};
    sheet.Prepare();
    Show(&sheet);
    CSymAdvancedPage* page = sheet.AdvancedPage();
    // The page must be the visible one, because the clicks below are real mouse events on its
    // widgets.
    ASSERT_TRUE(sheet.SetActivePage(page));
    ASSERT_TRUE(page->isVisible());
    // One symbol cannot disagree with itself, so the box needs no third state.
    EXPECT_FALSE(page->ServerBox()->isTristate());
    EXPECT_EQ(page->ServerList()->currentData().toInt(), 4);
    EXPECT_EQ(page->Minutes()->value(), 15);
    EXPECT_FALSE(page->NoUpdateRadio()->isEnabled());
    ClickMark(page->ServerBox());  // clear the override
    EXPECT_FALSE(page->ServerList()->isEnabled());
    // Has to come before the radio button, which is disabled until the update override is on.
    ClickMark(page->UpdateBox());
    ClickMark(page->NoUpdateRadio());
    EXPECT_FALSE(page->Minutes()->isEnabled());
    Click(sheet.OkButton());
    // Clearing the override stores -1, meaning no service of its own. This counts as a change of
    // service, so the error and the retry count are reset with it.
    EXPECT_EQ(symbol->m_nQuoteServer, -1);
    EXPECT_FALSE(symbol->m_bError);
    EXPECT_EQ(symbol->m_nRetryCount, 0);
    // 0 is the stored form of "no update", as chosen with the radio button.
    EXPECT_EQ(symbol->m_nUpdateMode, 0);
}
