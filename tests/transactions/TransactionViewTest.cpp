// The transactions list over a real document: rows follow the transaction hints (a new one at
// the end, a corrected one in place, any other hint refills in document order), sorting by
// every column kind with the arrow and the modified mark, column drags, correcting a Buy or
// Sell through the dialog it is handed, delete that asks and removes exactly the selected rows
// of a sorted list, commands without a dialog staying disabled, and the list printed to PDF.
#include "transactions/TransactionView.h"

#include "model/Hints.h"
#include "model/PurchaseLot.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/StockInfo.h"
#include "model/Transaction.h"
#include "model/TransactionColumns.h"
#include "printing/ListPrintService.h"
#include "res/CommandIds.h"
#include "tests/support/PdfText.h"
#include "transactions/TransactionListModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace tickora;

namespace {

// Answers the document's questions without a window: it records each text and returns the preset
// answer, so a test can check both that the user was asked and what follows from Yes or No.
class FakePrompt : public IPromptPort {
public:
    using IPromptPort::Ask;
    PromptAnswer Ask(std::string_view text, PromptButtons, PromptIcon) override
    {
        // The text arrives as a view, so it is copied into a string that stays valid after the
        // call.
        asked.emplace_back(text);
        return answer;
    }
    std::optional<std::string> AskSavePath(std::string_view) override { return std::nullopt; }
    PromptAnswer answer = PromptAnswer::Yes;
    std::vector<std::string> asked;
};

constexpr Time64 kDay = 86400;
constexpr Time64 kJan2 = 1767330000;  // 2026-01-02 00:00 in New York

// Ties a real document to settings, a fake prompt and, after Open, a shown view. Tests usually add
// their transactions first and then open the view; anything added later reaches it only through a
// hint.
struct Harness {
    Harness()
    {
        doc.SetSettings(&settings);
        CDocumentPorts ports;
        ports.pPrompt = &prompt;
        doc.SetPorts(ports);
    }
    // The view writes column widths back to the document's profile when it is destroyed, so it has
    // to go while the document is still alive.
    ~Harness() { view.reset(); }

    CStockInfo* Symbol(const char* sym)
    {
        // Finds or creates. A symbol that had vanished would come back here without lots, so a
        // check of its lot count still fails as it should.
        const int n = doc.FindSymbol(sym);
        return n >= 0 ? doc.GetSymbol(n) : doc.GetSymbol(doc.AddSymbol(sym));
    }
    // A transaction and, for a Buy, the tranche it created (same stamp).
    CTransaction* Add(Time64 date, const char* sym, int type, double shares, double basis,
                      double price, bool notify = false)
    {
        auto t = std::make_unique<CTransaction>();
        t->m_tDate = date;
        t->m_strSymbol = sym;
        t->m_nType = type;
        t->m_dShares = shares;
        t->m_dBasis = basis;
        t->m_dPrice = price;
        // The running stamp keeps creation times distinct even for transactions on the same date.
        // A Buy's lot gets the same value, which ties the two together.
        t->m_tCreated = date + ++stamp;
        if (type == TRANS_BUY) {
            auto lot = std::make_unique<CPurchaseLot>();
            lot->m_dShares = shares;
            lot->m_dPrice = price;
            lot->m_tPurchaseDate = date;
            lot->m_tCreated = t->m_tCreated;
            // Only a Buy brings its symbol into the document. A Sell for an unknown symbol leaves
            // it unknown, which the correction test relies on with "GONE".
            Symbol(sym)->AddLot(std::move(lot));
        }
        // The document owns the transaction from here on; the returned pointer is good only until
        // the document deletes it.
        CTransaction* p = doc.AddTransaction(std::move(t));
        if (notify)
            doc.UpdateAllViews(nullptr, HINT_TRANSACTION, p);
        return p;
    }
    void Open(CTransactionViewContext ctx = {})
    {
        // The harness fills in the document, so callers set only the callbacks they want to test.
        ctx.pDoc = &doc;
        view = std::make_unique<CTransactionView>(std::move(ctx));
        view->resize(700, 300);
        view->show();
        view->OnInitialUpdate();
        // Runs work that was queued while the view was shown and filled, so the checks see a
        // settled list.
        QApplication::processEvents();
    }
    QString Cell(int row, int columnId) const
    {
        const int col = view->ListModel()->ColumnOfId(columnId);
        return col < 0 ? QStringLiteral("<none>") : view->CellText(row, col);
    }
    // "SYM:type:shares" of every row.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> out;
        // Each entry joins the symbol cell and the type cell, for example "IBM:Buy".
        for (int r = 0; r < view->RowCount(); ++r)
            out.push_back((Cell(r, TRANSCOL_SYMBOL) + ':' + Cell(r, TRANSCOL_TYPE)).toStdString());
        return out;
    }
    std::vector<int> ColumnIds() const
    {
        std::vector<int> ids;
        for (int i = 0; i < view->GetColumnCount(); ++i)
            ids.push_back(view->GetColumnSubItem(i));
        return ids;
    }
    void Click(int columnId)
    {
        // Emits the header's signal directly, so sorting is tested without mouse positions. The
        // column id is first turned into its present position.
        emit view->header()->sectionClicked(view->ListModel()->ColumnOfId(columnId));
    }

    // Declared before the document, which is given its address, so it is destroyed after it.
    CSettings settings;
    CQuotewellDoc doc;
    FakePrompt prompt;
    int stamp = 0;
    std::unique_ptr<CTransactionView> view;
};

using Rows = std::vector<std::string>;

TEST(TransactionView, StartsFromTheDefaultProfileInDocumentOrder)
{
    Harness h;
    // Added first but dated later, so the expected order can only come from the date.
    h.Add(kJan2 + 2 * kDay, "IBM", TRANS_SELL, 5, 100, 120);
    h.Add(kJan2, "IBM", TRANS_BUY, 10, 0, 100);
    h.Open();
    ASSERT_NE(h.view->Profile(), nullptr);
    EXPECT_EQ(h.view->Profile()->m_strName, "TransactionView");
    EXPECT_EQ(h.ColumnIds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}))
        << "every default column but % Gain";
    EXPECT_EQ(h.Rows(), (Rows{"IBM:Buy", "IBM:Sell"})) << "by date, as the document keeps them";
    EXPECT_EQ(h.Cell(0, TRANSCOL_DATE), QStringLiteral("01/02/26"));
    // The gain is shares times price less basis: 5 * (120 - 100) = 100.
    EXPECT_EQ(h.Cell(1, TRANSCOL_GAIN), QStringLiteral("100.00"));
    // No column is sorted at the start, which the header reports as -1.
    EXPECT_EQ(h.view->SortHeader()->GetSortColumn(), -1);
    EXPECT_EQ(h.view->GetTitleTips(), CSettings().m_bViewDataTips) << "view_datatips applied";
}

TEST(TransactionView, RowsFollowAddCorrectAndRefill)
{
    Harness h;
    h.Add(kJan2 + 5 * kDay, "MSFT", TRANS_BUY, 10, 0, 50);
    h.Add(kJan2 + 9 * kDay, "IBM", TRANS_BUY, 10, 0, 100);
    h.Open();
    // Gives the list an order that differs from the document's, so the checks below can tell a row
    // added at the end from a sorted one and a refill from a resort.
    h.view->SortByColumn(TRANSCOL_SYMBOL);
    ASSERT_EQ(h.Rows(), (Rows{"IBM:Buy", "MSFT:Buy"}));

    // A sale over two tranches: two Sell rows at the end, not sorted into place.
    CTransaction* s1 = h.Add(kJan2 + 20 * kDay, "AAPL", TRANS_SELL, 3, 50, 60, true);
    h.Add(kJan2 + 20 * kDay, "AAPL", TRANS_SELL, 4, 55, 60, true);
    EXPECT_EQ(h.Rows(), (Rows{"IBM:Buy", "MSFT:Buy", "AAPL:Sell", "AAPL:Sell"}));

    // A corrected transaction changes its row in place.
    s1->m_dShares = 7;
    h.doc.UpdateAllViews(nullptr, HINT_TRANSACTION, s1);
    EXPECT_EQ(h.Cell(2, TRANSCOL_SHARES), QStringLiteral("7.0000"));
    EXPECT_EQ(h.view->RowCount(), 4) << "no second row for it";

    // A symbol hint changes no transaction row; a hint without a record refills by date.
    h.doc.UpdateAllViews(nullptr, HINT_SYMBOL_ALL, h.Symbol("IBM"));
    EXPECT_EQ(h.view->RowCount(), 4);
    h.doc.UpdateAllViews(nullptr, HINT_FULL_REBUILD);
    // The refill goes back to date order, days 5, 9 and 20, although the list was sorted by symbol
    // before.
    EXPECT_EQ(h.Rows(), (Rows{"MSFT:Buy", "IBM:Buy", "AAPL:Sell", "AAPL:Sell"}));

    // The document emptying itself takes every row away first.
    h.doc.DeleteContents();
    EXPECT_EQ(h.view->RowCount(), 0);
}

TEST(TransactionView, ADocumentWithTransactionsButNoSymbolsIsEmptiedSafely)
{
    Harness h;
    h.Add(kJan2, "IBM", TRANS_SELL, 1, 10, 12);
    // Leaves a transaction in the document with no symbol beside it, so emptying the list cannot
    // depend on there being symbols to remove.
    h.doc.DeleteAllSymbols();
    h.doc.UpdateAllViews(nullptr, HINT_FULL_REBUILD);
    h.Open();
    ASSERT_EQ(h.view->RowCount(), 1);
    h.doc.DeleteContents();
    EXPECT_EQ(h.view->RowCount(), 0) << "no row may point at a freed transaction";
    // Painting the widget would reach a row that still pointed at a deleted record.
    h.view->grab();
}

TEST(TransactionView, SortsByEveryKindTogglesAndMarksTheDocument)
{
    // The four records are chosen so that each sort column gives a different order, with ties in
    // type and in percent gain.
    Harness h;
    h.Add(kJan2, "ibm", TRANS_BUY, 10, 0, 100);
    h.Add(kJan2 + kDay, "IBM", TRANS_SELL, 10, 100, 90);     // -100, -10 %
    h.Add(kJan2 + 2 * kDay, "IBM", TRANS_SPLIT, 2, 0, 0);    // no basis: 0 %
    h.Add(kJan2 + 3 * kDay, "AAA", TRANS_SELL, 10, 10, 12);  // +20, +20 %
    h.Open();
    CColumnProfile* prof = h.view->Profile();
    // The percent column is hidden by default. Showing it changes only the profile; the list gets
    // the column when the profile is applied.
    prof->SetColumnShown(prof->FindColumnById(TRANSCOL_PERCENT_GAIN), true);
    h.view->ApplyColumnProfile();

    struct Case {
        int column;
        Rows rows;
        const char* why;
    };
    // The cases run one after another on the same view, and each sort starts from the order the
    // last one left. That is why AAA:Sell comes before IBM:Sell in the type case: the symbol sort
    // had put them so, while the document has them the other way round.
    const Case cases[] = {
        {TRANSCOL_SYMBOL, {"AAA:Sell", "IBM:Sell", "IBM:Split", "ibm:Buy"}, "case-sensitive"},
        {TRANSCOL_TYPE,
         {"ibm:Buy", "AAA:Sell", "IBM:Sell", "IBM:Split"},
         "by type number, equal types in their order"},
        {TRANSCOL_PERCENT_GAIN,
         {"IBM:Sell", "ibm:Buy", "IBM:Split", "AAA:Sell"},
         "the split sits at 0 %, with the buy"},
        {TRANSCOL_DATE, {"ibm:Buy", "IBM:Sell", "IBM:Split", "AAA:Sell"}, "by date"},
    };
    for (const Case& c : cases) {
        // Cleared before each click, so the modified mark checked below must come from that sort.
        h.doc.SetModifiedFlag(false);
        h.Click(c.column);
        EXPECT_EQ(h.Rows(), c.rows) << c.why;
        EXPECT_TRUE(h.doc.IsModified()) << c.why;
        EXPECT_EQ(h.view->SortHeader()->GetSortColumn(), h.view->ListModel()->ColumnOfId(c.column));
        EXPECT_TRUE(h.view->SortHeader()->GetSortAscending());
    }
    h.doc.SetModifiedFlag(false);
    h.Click(TRANSCOL_DATE);
    EXPECT_EQ(h.Rows(), (Rows{"AAA:Sell", "IBM:Split", "IBM:Sell", "ibm:Buy"}))
        << "the Date header clicked twice sorts descending";
    EXPECT_FALSE(h.view->SortHeader()->GetSortAscending());
    EXPECT_TRUE(h.doc.IsModified());

    CCmdUI ui;
    // A sort command's id is the base id plus the column id. It is unchecked here because the list
    // is still sorted by date.
    ui.id = ID_SORT_BYFIELD_FIRST + TRANSCOL_PRICE;
    ASSERT_TRUE(h.view->OnUpdateCommand(ui));
    EXPECT_FALSE(ui.checked);
    ASSERT_TRUE(h.view->OnCommand(ID_SORT_BYFIELD_FIRST + TRANSCOL_PRICE));
    // The prices are 100, 90, 12 and 0, so this is the descending order.
    EXPECT_EQ(h.Rows(), (Rows{"ibm:Buy", "IBM:Sell", "AAA:Sell", "IBM:Split"}))
        << "another column keeps the descending direction";
    EXPECT_EQ(h.view->Profile()->m_nSortField, TRANSCOL_PRICE) << "the sort lives in the profile";
}

TEST(TransactionView, DeleteAsksAndRemovesExactlyTheSelectedRowsOfASortedList)
{
    Harness h;
    // The insertion order differs from the symbol order, so a row number in the sorted list is
    // never the same as the transaction's index here.
    h.Add(kJan2, "CCC", TRANS_BUY, 1, 0, 10);
    h.Add(kJan2 + kDay, "AAA", TRANS_BUY, 2, 0, 20);
    h.Add(kJan2 + 2 * kDay, "DDD", TRANS_BUY, 3, 0, 30);
    h.Add(kJan2 + 3 * kDay, "BBB", TRANS_BUY, 4, 0, 40);
    h.Open();
    h.view->SortByColumn(TRANSCOL_SYMBOL);
    ASSERT_EQ(h.Rows(), (Rows{"AAA:Buy", "BBB:Buy", "CCC:Buy", "DDD:Buy"}));
    // Rows 1 and 2 of the sorted list are the document's transactions 3 and 0.
    h.view->SelectRows({1, 2});

    CCmdUI ui;
    ui.id = ID_SYMBOL_DELETE;
    ASSERT_TRUE(h.view->OnUpdateCommand(ui));
    EXPECT_TRUE(ui.enabled);

    // First the refusal: the question must be asked once, and neither the transactions nor the
    // modified mark may change.
    h.prompt.answer = PromptAnswer::No;
    h.doc.SetModifiedFlag(false);
    ASSERT_TRUE(h.view->OnCommand(ID_SYMBOL_DELETE));
    ASSERT_EQ(h.prompt.asked.size(), 1u);
    EXPECT_EQ(h.prompt.asked[0], "Are you sure you want to delete the selected transaction(s)?");
    EXPECT_EQ(h.doc.GetTransactionCount(), 4) << "No deletes nothing";
    EXPECT_FALSE(h.doc.IsModified());

    h.prompt.answer = PromptAnswer::Yes;
    ASSERT_TRUE(h.view->OnCommand(ID_SYMBOL_DELETE));
    // Removing transaction 0 moves BBB from index 3 to 2. A deletion that went on with the old
    // indices would miss it, so the remaining names are checked, not just their number.
    EXPECT_EQ(h.Rows(), (Rows{"AAA:Buy", "DDD:Buy"}));
    ASSERT_EQ(h.doc.GetTransactionCount(), 2);
    EXPECT_EQ(h.doc.GetTransaction(0)->m_strSymbol, "AAA");
    EXPECT_EQ(h.doc.GetTransaction(1)->m_strSymbol, "DDD");
    EXPECT_TRUE(h.doc.IsModified());
    EXPECT_EQ(h.Symbol("BBB")->GetLotCount(), 1) << "deleting a Buy leaves its tranche";

    h.view->selectionModel()->clearSelection();
    // The structure still holds the enabled state from the earlier query, so a new one is used.
    ui = CCmdUI{};
    ui.id = ID_SYMBOL_DELETE;
    h.view->OnUpdateCommand(ui);
    EXPECT_FALSE(ui.enabled) << "nothing selected, nothing to delete";
}

TEST(TransactionView, CorrectingOpensTheDialogOfTheTypeWithItsTranche)
{
    Harness h;
    CTransaction* buy = h.Add(kJan2, "IBM", TRANS_BUY, 10, 0, 100);
    CTransaction* sell = h.Add(kJan2 + kDay, "GONE", TRANS_SELL, 4, 80, 90);
    h.Add(kJan2 + 2 * kDay, "IBM", TRANS_SPLIT, 2, 0, 0);
    // Prices and shares are copied during the call, since the symbol and lot passed in may be
    // temporaries that are gone when the checks run.
    struct Call {
        std::string dialog, symbol;
        double lotPrice, lotShares, symbolLast;
        CTransaction* t;
    };
    std::vector<Call> calls;
    bool answer = false;
    // Builds a callback that logs under the given dialog name. The name is captured by value
    // because the parameter ends with this outer call; the answer is captured by reference, so the
    // test can switch from Cancel to OK later.
    auto record = [&](const char* name) {
        return [&, name](CStockInfo& s, CPurchaseLot& lot, CTransaction& t) {
            calls.push_back({name, s.m_strSymbol, lot.m_dPrice, lot.m_dShares, s.m_dLast, &t});
            lot.m_dPrice = 1;  // what a dialog might write before the user cancels
            return answer;
        };
    };
    CTransactionViewContext ctx;
    ctx.editPurchase = record("purchase");
    ctx.editSale = record("sale");
    h.Open(std::move(ctx));
    // Points at the stored lot and is read after both runs, so it shows what reached the document
    // and not what the callback was given.
    CPurchaseLot* lot = h.Symbol("IBM")->GetLot(0);

    // The rows are in date order: the Buy, the Sell and the Split.
    for (int row = 0; row < 3; ++row) {
        h.view->SelectRows({row});
        h.view->OnCorrectTransaction();
    }
    ASSERT_EQ(calls.size(), 2u) << "a Split row opens nothing";
    EXPECT_EQ(calls[0].dialog, "purchase");
    EXPECT_EQ(calls[0].t, buy);
    EXPECT_EQ(calls[0].lotPrice, 100);
    EXPECT_EQ(lot->m_dPrice, 100) << "Cancel leaves the tranche as it was";
    EXPECT_EQ(calls[1].dialog, "sale");
    EXPECT_EQ(calls[1].t, sell);
    EXPECT_EQ(calls[1].symbol, "GONE") << "a symbol no longer in the document: a stand-in";
    // The sale has a price of 90 and a basis of 80, so this value tells which of the two was used.
    EXPECT_EQ(calls[1].symbolLast, 80) << "priced at the basis";
    EXPECT_EQ(calls[1].lotPrice, 80) << "the sale starts from the basis";
    EXPECT_EQ(calls[1].lotShares, 4);
    EXPECT_EQ(h.doc.FindSymbol("GONE"), -1) << "the stand-in never joins the document";

    // The same row again, now accepted: the callback's write of 1 must reach the stored lot.
    answer = true;
    h.view->SelectRows({0});
    h.view->OnCorrectTransaction();
    EXPECT_EQ(lot->m_dPrice, 1) << "OK keeps what the dialog wrote";
}

TEST(TransactionView, CommandsWithoutTheirDialogStayDisabled)
{
    Harness h;
    h.Add(kJan2, "IBM", TRANS_BUY, 10, 0, 100);
    h.Open();
    h.view->SelectRows({0});
    for (unsigned id : {ID_SYMBOL_ENTERPURCHASE, ID_SYMBOL_ENTERSALE, ID_SYMBOL_PROPERTIES,
                        ID_SYMBOL_NEWS, ID_VIEW_PROPERTIES, ID_FILE_PRINT}) {
        CCmdUI ui;
        ui.id = id;
        // The view answers true even when it disables a command, so a handled but unavailable
        // command differs from one it does not know.
        EXPECT_TRUE(h.view->OnUpdateCommand(ui)) << id << " is claimed";
        EXPECT_FALSE(ui.enabled) << id;
    }

    int purchases = 0;
    std::vector<std::vector<CStockInfo*>> sheets;
    bool busyWhileOpen = false;
    CTransactionViewContext ctx;
    ctx.pDoc = &h.doc;
    // The comma expression counts the call and then returns true, as an accepted dialog would.
    ctx.enterPurchase = [&](CStockInfo&) { return ++purchases, true; };
    ctx.properties = [&](const std::vector<CStockInfo*>& s, const std::string&) {
        sheets.push_back(s);
        // The flag has to be read inside the callback, because it is cleared again once the
        // callback returns.
        busyWhileOpen = s.size() == 1 && s[0]->m_bRequestPending;
        return false;
    };
    // Replaces the context of a view that is already open. This path does not go through Open, so
    // the document pointer was set by hand above.
    h.view->SetContext(ctx);
    CCmdUI ui;
    ui.id = ID_SYMBOL_ENTERPURCHASE;
    h.view->OnUpdateCommand(ui);
    EXPECT_TRUE(ui.enabled);
    h.view->OnCommand(ID_SYMBOL_ENTERPURCHASE);
    EXPECT_EQ(purchases, 1);

    h.view->OnCommand(ID_SYMBOL_PROPERTIES);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_TRUE(busyWhileOpen) << "the symbol is held while its sheet is open";
    EXPECT_FALSE(h.Symbol("IBM")->m_bRequestPending) << "and free again afterwards";

    // The hint appends the sale as row 1, giving two selected rows that share one symbol.
    h.Add(kJan2 + kDay, "IBM", TRANS_SELL, 5, 100, 110, true);
    h.view->SelectRows({0, 1});
    h.view->OnCommand(ID_SYMBOL_PROPERTIES);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[1].size(), 1u) << "two rows of one symbol put it in the sheet once";
}

TEST(TransactionView, DraggedColumnsMoveWithTheirTextsAndTheProfileFollows)
{
    Harness h;
    h.Add(kJan2, "IBM", TRANS_BUY, 10, 0, 100);
    h.Open();
    // Sorted by the column that is about to move, so the check on the arrow means something.
    h.view->SortByColumn(TRANSCOL_PRICE);
    h.view->OnDragColumn(5, 0);  // "Price" to the front: position 0 moves here too
    // Price has id 6 and sat at position 5. The columns it passed each move one place to the
    // right.
    EXPECT_EQ(h.ColumnIds(), (std::vector<int>{6, 1, 2, 3, 4, 5, 7, 8}));
    EXPECT_EQ(h.view->CellText(0, 0), QStringLiteral("100.0000"));
    EXPECT_EQ(h.view->SortHeader()->GetSortColumn(), 0) << "the arrow moves with its column";
    std::vector<int> profile;
    for (const auto& c : h.view->Profile()->m_columns)
        if (c->m_bShown)
            profile.push_back(c->m_nFieldId);
    EXPECT_EQ(profile, h.ColumnIds());

    // The target names the gap in front of a column, and the gap before column 1 is where column 0
    // already ends.
    h.view->OnDragColumn(0, 1);  // dropped just right of itself
    EXPECT_EQ(h.ColumnIds(), (std::vector<int>{6, 1, 2, 3, 4, 5, 7, 8}));

    // After the drag, position 2 holds the symbol column. The width is set at display scale and
    // must come back as the stored 99 when the view is destroyed.
    h.view->header()->resizeSection(2, h.view->DisplayWidth(99));
    h.view.reset();
    CColumnProfile* prof = h.doc.FindViewProfile("TransactionView");
    EXPECT_EQ(prof->GetColumn(prof->FindColumnById(TRANSCOL_SYMBOL))->m_nWidth, 99)
        << "widths go back to the profile";
}

TEST(TransactionView, PrintsItsRowsToPdf)
{
    Harness h;
    // Enough rows to need more than one page. The last price is 10 + 119 = 129, which is looked
    // for at the end.
    for (int i = 0; i < 120; ++i)
        h.Add(kJan2 + i * kDay, i % 2 ? "IBM" : "MSFT", TRANS_BUY, i + 1, 0, 10 + i);
    h.Open();
    // Removes its directory when it is destroyed, so it must live until the PDF has been read
    // back.
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("t.pdf")));
    const CItemModelPrintSource source(*h.view->ListModel());
    ASSERT_TRUE(CListPrintService::PrintAll(
        printer, source,
        {QStringLiteral("t.stk"), QStringLiteral("now"), QStringLiteral("Tickora v2.21")}));
    const auto pages = PdfPageTexts(printer.outputFileName());
    ASSERT_TRUE(pages);
    ASSERT_GE(pages->size(), 2);
    // The page number, the total and the Commission caption are expected on each page, not just on
    // the first.
    for (int p = 0; p < pages->size(); ++p) {
        EXPECT_TRUE(
            (*pages)[p].contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages->size())));
        EXPECT_TRUE((*pages)[p].contains(QStringLiteral("Commission")));
    }
    EXPECT_TRUE((*pages)[0].contains(QStringLiteral("01/02/26")));
    EXPECT_TRUE(pages->last().contains(QStringLiteral("129.0000")))
        << "the last transaction's price on the last page";
}

}  // namespace
