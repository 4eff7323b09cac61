// The symbol list over a real document: rows follow the update hints, sorting reorders the
// rows and the document's list of the view, the TOTAL row comes and goes with the holdings,
// columns follow the profile and its drags, the sort menu and the selection hint.
#include "views/BaseReportView.h"

#include "controls/SortHeaderCtrl.h"
#include "model/DocumentFile.h"
#include "model/FieldIds.h"
#include "model/Hints.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/StockInfo.h"
#include "model/Transaction.h"
#include "res/CommandIds.h"
#include "views/SymbolListModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace tickora;

namespace {

// Keeps a log of the ticker calls as short strings, so tests can check which symbols were touched
// and in what order: plus for added, minus for removed, tilde for updated.
class FakeTicker : public ITickerPort {
public:
    void AddTickerItem(CStockInfo* p) override { log.push_back("+" + p->m_strSymbol); }
    void RemoveTickerItem(CStockInfo* p) override
    {
        // A null symbol is logged as "-*" and stands for the removal of all items, which the view
        // requests before it refills.
        log.push_back(p ? "-" + p->m_strSymbol : std::string("-*"));
    }
    void UpdateTickerItem(CStockInfo* p, bool) override { log.push_back("~" + p->m_strSymbol); }
    std::vector<std::string> log;
};

// Stands in for another view of the same document, such as a chart, and keeps each hint with the
// symbol it carried. A test that adds one must remove it before it goes out of scope, since the
// document keeps its address.
class RecordingView : public IDocumentView {
public:
    void OnUpdate(IDocumentView*, std::uint32_t lHint, const HintPayload& payload) override
    {
        hints.emplace_back(lHint, HintSymbol(payload));
    }
    std::vector<std::pair<std::uint32_t, CStockInfo*>> hints;
};

// A document with settings and a ticker port, and a shown report view over it.
struct Harness {
    Harness()
    {
        // The document reads the settings through this pointer, so a test can change them later
        // and the next update shows the new format.
        doc.SetSettings(&settings);
        CDocumentPorts ports;
        ports.pTicker = &ticker;
        doc.SetPorts(ports);
    }
    // The view works on the document's symbols and profiles, so it is destroyed first.
    ~Harness() { view.reset(); }

    CStockInfo* Add(const char* sym, double last = 10, double change = 0, double shares = 0,
                    double price = 0)
    {
        // Adding a symbol sends no hint. Once the view is open, a new symbol gets its row only
        // when the test sends one.
        CStockInfo* s = doc.GetSymbol(doc.AddSymbol(sym));
        s->m_dLast = last;
        s->m_dChange = change;
        if (shares != 0)
            Buy(s, shares, price);
        return s;
    }
    // Adds a lot and nothing more. After Open the caller must also rebuild the portfolio list and
    // send a holding hint before rows and totals can follow.
    static void Buy(CStockInfo* s, double shares, double price)
    {
        auto lot = std::make_unique<CPurchaseLot>();
        lot->m_dShares = shares;
        lot->m_dPrice = price;
        s->AddLot(std::move(lot));
    }
    void Open()
    {
        // Takes in the lots the test has added so far, so the portfolio view finds its symbols
        // when it is first filled.
        doc.RebuildPortfolio();
        view = std::make_unique<CBaseReportView>(&doc);
        view->resize(900, 400);
        view->show();
        view->OnInitialUpdate();
        QApplication::processEvents();
    }
    // Column 0 of every row: the symbols, and "TOTAL" for the TOTAL row.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> out;
        for (int r = 0; r < view->RowCount(); ++r)
            out.push_back(view->CellText(r, 0).toStdString());
        return out;
    }
    std::vector<std::string> DocOrder(std::uint16_t viewId) const
    {
        std::vector<std::string> out;
        // A view without a list gives an empty result.
        if (const SymbolList* list = doc.GetViewSymbols(viewId))
            for (const CStockInfo* s : *list)
                out.push_back(s->m_strSymbol);
        return out;
    }
    std::vector<int> ColumnFields() const
    {
        std::vector<std::uint32_t> ids;
        view->GetColumnFieldIds(ids);
        return {ids.begin(), ids.end()};
    }
    std::vector<int> ProfileShownFields() const
    {
        std::vector<int> out;
        for (const auto& c : doc.GetCurrentViewProfile()->m_columns)
            if (c->m_bShown)
                out.push_back(c->m_nFieldId);
        return out;
    }
    QString Cell(const CStockInfo* s, int field) const
    {
        const int row = view->FindSymbolRow(s);
        const int col = view->ListModel()->ColumnOfField(field);
        return row < 0 || col < 0 ? QStringLiteral("<none>") : view->CellText(row, col);
    }
    void ShowField(int field)
    {
        // Changes only the profile. With the view already open, ApplyColumnProfile has to follow
        // before the column appears.
        CColumnProfile* prof = doc.GetCurrentViewProfile();
        prof->SetColumnShown(prof->FindColumnById(field), true);
    }

    // Stands before the document so that it outlives it.
    CSettings settings;
    CQuotewellDoc doc;
    FakeTicker ticker;
    std::unique_ptr<CBaseReportView> view;
};

using Rows = std::vector<std::string>;

// +1 when the sort triangle drawn at the right end of a header section points up, -1 down, 0
// when none is drawn: the dark pixels there are wider at the triangle's base.
// 1 for the triangle pointing up in that column, -1 pointing down, 0 for none.
int SortArrowDirection(QHeaderView* header, int section)
{
    // Reads the header's own sort state and not its pixels. Another kind of header, or a section
    // that is not the sort column, gives 0.
    const auto* sortHeader = dynamic_cast<CSortHeaderCtrl*>(header);
    if (!sortHeader || sortHeader->GetSortColumn() != section)
        return 0;
    return sortHeader->GetSortAscending() ? 1 : -1;
}

// A caption dragged with the mouse and dropped in front of the caption at position nTo (the
// caption count: after the last).
void DragCaption(QHeaderView* header, int nFrom, int nTo)
{
    auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        // The position is in the viewport's coordinates, halfway down the header, and the event
        // goes to the viewport because that is where the header receives mouse input.
        const QPoint pt(x, header->height() / 2);
        QMouseEvent e(type, pt, header->mapToGlobal(pt),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &e);
    };
    // Grabs the caption in its middle, away from the edges where a press would resize the section.
    const int from = header->sectionViewportPosition(nFrom) + header->sectionSize(nFrom) / 2;
    // Two pixels inside the target caption means in front of it. For a drop after the last caption
    // the point lies five pixels past its right edge.
    const int to = nTo < header->count() ? header->sectionViewportPosition(nTo) + 2
                                         : header->sectionViewportPosition(header->count() - 1) +
                                               header->sectionSize(header->count() - 1) + 5;
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // A move partway comes first, so the drag has begun before the drop point is reached. Should
    // the midpoint fall on the starting point, a step of six pixels is used instead.
    send(QEvent::MouseMove, (from + to) / 2 == from ? from + 6 : (from + to) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// ---- rows and hints -----------------------------------------------------------------------

TEST(ReportViewRows, FollowAddUpdateAndDelete)
{
    Harness h;
    CStockInfo* a = h.Add("AAA");
    CStockInfo* b = h.Add("BBB");
    CStockInfo* c = h.Add("CCC");
    h.Open();
    EXPECT_EQ(h.Rows(), (Rows{"AAA", "BBB", "CCC"}));
    EXPECT_EQ(h.ticker.log, (Rows{"-*", "+AAA", "+BBB", "+CCC"}))
        << "a full rebuild removes every ticker item, then each row adds its own";
    ASSERT_NE(h.doc.FindViewProfile("All Symbols"), nullptr);
    EXPECT_EQ(h.ColumnFields(), (std::vector<int>{1, 2, 3, 6, 7, 4, 5}));

    CStockInfo* d = h.Add("DDD");
    // The hint names a symbol that has no row yet, so the view appends one and adds its ticker
    // item.
    h.doc.UpdateAllViews(nullptr, HINT_SYMBOL_ALL, d);
    EXPECT_EQ(h.Rows(), (Rows{"AAA", "BBB", "CCC", "DDD"}));
    EXPECT_EQ(h.ticker.log.back(), "+DDD");

    b->m_dLast = 12.5;
    h.doc.UpdateAllViews(nullptr, HINT_SYMBOL_PRICE, b);
    EXPECT_EQ(
        h.Cell(b, FIELD_PRICE).toStdString(),
        b->GetFieldText(FIELD_PRICE, false, CDisplayFormat::FromSettings(h.settings, h.doc.Now())));
    // The literal text backs up the comparison above, which alone would also pass if both sides
    // were wrong in the same way.
    EXPECT_EQ(h.Cell(b, FIELD_PRICE), QStringLiteral("12.5000"));

    // Deleting through the document is enough: the row and the ticker item go without a hint from
    // the test.
    ASSERT_TRUE(h.doc.DeleteSymbol(c, false));
    EXPECT_EQ(h.Rows(), (Rows{"AAA", "BBB", "DDD"}));
    EXPECT_EQ(h.ticker.log.back(), "-CCC");

    // A transaction hint changes no symbol row, whatever bits it carries.
    CTransaction t;
    h.doc.UpdateAllViews(nullptr, HINT_TRANSACTION, &t);
    // The bits ask for a full symbol update but the payload is a transaction, so the view has to
    // look at the kind of payload as well.
    h.doc.UpdateAllViews(nullptr, HINT_SYMBOL_ALL, &t);
    EXPECT_EQ(h.Rows(), (Rows{"AAA", "BBB", "DDD"}));
    // The first row is still found for its record after the deletion and the two transaction
    // hints.
    EXPECT_EQ(h.view->FindSymbolRow(a), 0);
}

TEST(ReportViewRows, RebuildHintsEmptyAndRefill)
{
    Harness h;
    h.Add("AAA");
    h.Add("BBB");
    h.Open();
    int choicesChanged = 0;
    // Connected after Open, so the signals of the first fill are not counted.
    QObject::connect(h.view.get(), &CBaseReportView::viewChoicesChanged, [&] { ++choicesChanged; });

    h.doc.SetModifiedFlag(false);
    h.ticker.log.clear();
    h.doc.UpdateAllViews(nullptr, HINT_FULL_REBUILD);
    EXPECT_EQ(h.Rows(), (Rows{"AAA", "BBB"}));
    EXPECT_EQ(h.ticker.log, (Rows{"-*", "+AAA", "+BBB"}));
    EXPECT_EQ(choicesChanged, 1) << "a plain rebuild has the frame refill its view chooser";
    EXPECT_FALSE(h.doc.IsModified());

    h.doc.UpdateAllViews(nullptr, HINT_REBUILD_MODIFIED);
    EXPECT_EQ(h.Rows(), (Rows{"AAA", "BBB"}));
    // This rebuild marks the document as modified but leaves the view chooser alone, so the count
    // stays at 1.
    EXPECT_EQ(choicesChanged, 1);
    EXPECT_TRUE(h.doc.IsModified());
}

TEST(ReportViewRows, AllRowsHintKeepsTheSelection)
{
    Harness h;
    h.Add("AAA", 12.5);
    CStockInfo* b = h.Add("BBB");
    h.Open();
    h.view->SelectRows({1});
    // Joined after the row was selected, so the hint from that selection is not in its list.
    RecordingView chart;
    h.doc.AddView(&chart);
    // New display settings reach every row; a symbol added meanwhile gets its row too.
    h.settings.m_nFractions = 0;
    h.Add("CCC");
    h.doc.UpdateAllViews(nullptr, HINT_SYMBOL_ALL);
    EXPECT_EQ(h.Rows(), (Rows{"AAA", "BBB", "CCC"}));
    EXPECT_EQ(h.Cell(h.doc.GetSymbol(0), FIELD_PRICE), QStringLiteral("12 1/2"));
    EXPECT_EQ(h.view->GetSelectedSymbols(), (std::vector<CStockInfo*>{b}));
    EXPECT_EQ(h.view->currentIndex().row(), 1);
    for (const auto& [hint, symbol] : chart.hints)
        EXPECT_NE(hint, std::uint32_t(HINT_HISTORY_CHANGED))
            << "the kept selection is no new selection for the chart to follow";
    // The chart is declared after the harness and so destroyed before it. Left registered, its
    // address would dangle in the document.
    h.doc.RemoveView(&chart);
}

TEST(ReportViewRows, SymbolLeavingThePortfolioLosesItsRow)
{
    Harness h;
    h.Add("AAA", 10, 1, 100, 8);
    CStockInfo* b = h.Add("BBB", 20, 1, 50, 18);
    h.Add("CCC");
    h.doc.m_nCurrentView = VIEW_PORTFOLIO;
    h.Open();
    // CCC has no shares and so gets no row in the portfolio view.
    EXPECT_EQ(h.Rows(), (Rows{"AAA", "BBB", "TOTAL"}));

    // The order matters: the lots go, the portfolio list is rebuilt without the symbol, and only
    // then does the hint let the view compare its row with that list.
    b->DeleteAllLots();
    h.doc.RebuildPortfolio();
    h.doc.UpdateAllViews(nullptr, HINT_HOLDING_CHANGED, b);
    EXPECT_EQ(h.ticker.log.back(), "-BBB");
    // The row's ticker item is gone at once, but the totals wait for the event loop, so it has to
    // run before they are read.
    QApplication::processEvents();
    EXPECT_EQ(h.Rows(), (Rows{"AAA", "TOTAL"}));
    // Only AAA is left: 100 shares at 10.
    EXPECT_EQ(h.view->GetTotalsText(FIELD_CURRENT_VALUE), "1,000.00");
}

TEST(ReportViewRows, EmptiedDocumentLeavesNoDanglingRow)
{
    Harness h;
    h.Add("AAA", 1, 1, 10, 1);
    h.Add("BBB", 2, 1, 10, 1);
    h.Open();
    h.view->SelectRows({0, 1});
    h.doc.GetSymbol(0)->m_dChange = 2;
    // Leaves a totals pass waiting, so the document is emptied while the view still has work
    // queued for its records.
    h.doc.UpdateAllViews(nullptr, HINT_SYMBOL_ALL, h.doc.GetSymbol(0));  // totals now pending
    ASSERT_EQ(h.Rows(), (Rows{"AAA", "BBB", "TOTAL"}));
    int edits = 0;
    QObject::connect(h.view.get(), &CListViewEx::subLabelEditEnded,
                     [&](int, int, void* data, const QString&, bool cancelled) {
                         ++edits;
                         EXPECT_TRUE(cancelled);
                         // The record is still the document's while the edit ends.
                         EXPECT_GE(h.doc.GetSymbolIndex(static_cast<CStockInfo*>(data)), 0);
                     });
    // Opens an editor on the second row. Its end reports the row's record, so the edit must be
    // cancelled before that record is deleted.
    ASSERT_NE(h.view->EditSubLabel(1, 1), nullptr);
    h.ticker.log.clear();

    // The rows go before the records do: nothing is left to paint, select or sum.
    h.doc.DeleteContents();
    EXPECT_EQ(edits, 1) << "an open cell edit ends first";
    EXPECT_TRUE(h.Rows().empty());
    EXPECT_EQ(h.ticker.log.front(), "-*");
    EXPECT_TRUE(h.view->GetSelectedSymbols().empty());
    // Paints the emptied list, which would touch deleted records if a row had been left behind.
    h.view->grab();
    QApplication::processEvents();
    EXPECT_TRUE(h.Rows().empty()) << "the pending totals pass adds no TOTAL row";
    // Sorting an empty list must change nothing, and the symbol added next shows that the view can
    // still be filled.
    h.view->ResortList();
    h.Add("CCC");
    h.doc.UpdateAllViews(nullptr, HINT_FULL_REBUILD);
    EXPECT_EQ(h.Rows(), (Rows{"CCC"}));
}

TEST(ReportViewRows, OpeningAFileOverAShownListKeepsItsProfiles)
{
    Harness h;
    h.Add("AAA", 1, 1, 10, 1);
    h.Add("BBB", 2);
    h.Open();
    // The price column, read back into the profile (stored 140 at the list's scale).
    h.view->header()->resizeSection(1, h.view->DisplayWidth(140));
    const std::optional<std::string> image = WriteStkImage(h.doc);
    ASSERT_TRUE(image);
    // Changes the live width after the image was taken, so a width of 140 at the end can only come
    // from the image.
    h.view->header()->resizeSection(1, 60);

    // Emptying the document while the list shows it must neither leave dangling rows nor put
    // a profile of the list's own into the document before the file's profiles are read.
    std::string error;
    ASSERT_TRUE(OpenStkImage(h.doc, *image, &error)) << error;
    EXPECT_TRUE(h.Rows().empty());
    // Exactly one profile, the one read from the image. A second would mean that the view had
    // created its own while the document was empty.
    ASSERT_EQ(h.doc.GetViewProfileCount(), 1);
    // Opening the image leaves the list empty. This call fills it and applies the stored columns.
    h.view->OnInitialUpdate();
    EXPECT_EQ(h.Rows(), (Rows{"AAA", "BBB", "TOTAL"}));
    EXPECT_EQ(h.view->header()->sectionSize(1), h.view->DisplayWidth(140))
        << "the stored width, not the default";
}

TEST(ReportViewRows, OtherViewsHintsStillKeepMembership)
{
    Harness h;
    CStockInfo* a = h.Add("AAA");
    h.Open();
    CStockInfo* b = h.Add("BBB");
    // A graph hint changes no cell but brings the row of a symbol in view.
    h.doc.UpdateAllViews(nullptr, HINT_GRAPH_INTRADAY, b);
    EXPECT_EQ(h.Rows(), (Rows{"AAA", "BBB"}));
    // The symbol already has its row, so the hint must not add a second one.
    h.doc.UpdateAllViews(nullptr, HINT_HISTORY_CHANGED, a);
    EXPECT_EQ(h.Rows(), (Rows{"AAA", "BBB"}));
}

TEST(ReportViewRows, StateIconFollowsTheRecord)
{
    // The cases go down in priority: busy, failed, cash, alert, then the direction of the change.
    // The upper ones also set the flags of those below, so each result shows which flag wins. The
    // overlay follows the last tick and not the day's change, so a falling stock can show an up
    // tick.
    struct Case {
        const char* sym;
        bool pending, error, alert;
        double change;
        int tick;
        CRowIcon icon;
        const char* why;
    } cases[] = {
        {"AAA", true, true, true, -1, 1, {ROWIMG_BUSY, OVERLAY_NONE}, "busy wins over all"},
        {"AAA", false, true, true, -1, 1, {ROWIMG_FAILED, OVERLAY_NONE}, "failed: no overlay"},
        {"@CASH", false, false, true, 1, 0, {ROWIMG_CASH, OVERLAY_NONE}, "cash before alert"},
        {"AAA", false, false, true, 1, -1, {ROWIMG_ALERT, OVERLAY_TICKDOWN}, "alert"},
        {"AAA", false, false, false, -0.5, 1, {ROWIMG_DOWN, OVERLAY_TICKUP}, "down, ticked up"},
        {"AAA", false, false, false, 0.5, 0, {ROWIMG_UP, OVERLAY_NONE}, "up"},
        {"AAA", false, false, false, 0, 0, {ROWIMG_NOCHANGE, OVERLAY_NONE}, "unchanged"},
    };
    for (const Case& c : cases) {
        CStockInfo s(c.sym);
        s.m_bRequestPending = c.pending;
        s.m_bError = c.error;
        s.m_bAlert = c.alert;
        s.m_dChange = c.change;
        s.m_nTick = c.tick;
        EXPECT_EQ(RowIconFor(s), c.icon) << c.why;
    }
}

// ---- sorting ------------------------------------------------------------------------------

TEST(ReportViewSort, OrdersByFieldAndWritesTheDocumentOrder)
{
    // Equal values keep the stored order in both directions, so descending is not simply the
    // ascending list reversed. With msft and aapl both at 30, msft stays first either way.
    struct Case {
        int field;
        bool ascending;
        Rows expected;
        const char* why;
    } cases[] = {
        {FIELD_SYMBOL, true, {"aapl", "IBM", "msft", "Zeta"}, "text ignores case"},
        {FIELD_SYMBOL, false, {"Zeta", "msft", "IBM", "aapl"}, "descending"},
        {FIELD_PRICE, true, {"Zeta", "msft", "aapl", "IBM"}, "equal prices keep stored order"},
        {FIELD_PRICE, false, {"IBM", "msft", "aapl", "Zeta"}, "stable when descending too"},
        {FIELD_NAME, true, {"Zeta", "IBM", "msft", "aapl"}, "company name, accents last"},
        {FIELD_LAST_UPDATE, true, {"IBM", "Zeta", "msft", "aapl"}, "by time, ties as stored"},
        {FIELD_BID_X_ASK, true, {"msft", "IBM", "aapl", "Zeta"}, "no order: stays as stored"},
    };
    for (const Case& c : cases) {
        // A new document for each case, because a sort rewrites the stored order that the ties
        // depend on.
        Harness h;
        // The first byte of one company name is written as its own literal, since the letter c
        // after it would otherwise be read as a further hex digit of the escape.
        const struct {
            const char* sym;
            double last;
            const char* name;
            Time64 updated;
        } rows[] = {{"msft", 30, "Microsoft", 300},
                    {"IBM", 120, "Ibm", 100},
                    {"aapl", 30,
                     "\xC9"
                     "clair",
                     300},
                    {"Zeta", 5, "Acme", 200}};
        for (const auto& r : rows) {
            CStockInfo* s = h.Add(r.sym, r.last);
            s->m_strCompany = r.name;
            s->m_tLastUpdate = r.updated;
        }
        h.Open();
        CColumnProfile* prof = h.doc.GetCurrentViewProfile();
        // The sort settings are written straight into the profile, and the resort hint makes the
        // view act on them.
        prof->m_nSortField = c.field;
        prof->m_bSortAscending = c.ascending;
        h.doc.SetModifiedFlag(false);
        h.doc.UpdateAllViews(nullptr, HINT_RESORT);
        EXPECT_EQ(h.Rows(), c.expected) << c.why;
        EXPECT_EQ(h.DocOrder(VIEW_ALL_SYMBOLS), c.expected) << c.why << ": document order";
        // Looking up the first symbol by name must give index 0, so the lookup has to be renewed
        // together with the order.
        EXPECT_EQ(h.doc.FindSymbol(c.expected[0]), 0) << "the symbol index follows the sort";
    }
}

// A null symbol stands for the TOTAL row, and the top bit of the field value asks for descending
// order. The null checks come out the same with and without that bit, while the comparison of two
// real symbols changes its sign.
TEST(ReportViewSort, CallbackPutsTheTotalRowLastBothWays)
{
    CStockInfo a("A"), b("B");
    a.m_dLast = 1;
    b.m_dLast = 2;
    for (std::uint32_t dir : {0u, 0x80000000u}) {
        EXPECT_EQ(CBaseReportView::CompareSymbols(nullptr, &a, FIELD_PRICE | dir), 1);
        EXPECT_EQ(CBaseReportView::CompareSymbols(&a, nullptr, FIELD_PRICE | dir), -1);
    }
    EXPECT_EQ(CBaseReportView::CompareSymbols(&a, &b, FIELD_PRICE), -1);
    EXPECT_EQ(CBaseReportView::CompareSymbols(&a, &b, FIELD_PRICE | 0x80000000u), 1);
    // The two prices differ, yet a field without an order counts them as equal, which leaves the
    // rows where they are.
    EXPECT_EQ(CBaseReportView::CompareSymbols(&a, &b, FIELD_BID_X_ASK), 0);
}

TEST(ReportViewSort, SameFieldFlipsOtherFieldKeepsDirection)
{
    Harness h;
    // The prices 1, 3 and 2 give an order that differs from the symbols', so a sort on the wrong
    // field would show.
    h.Add("BBB", 1);
    h.Add("AAA", 3);
    h.Add("CCC", 2);
    h.Open();
    h.doc.SetModifiedFlag(false);
    EXPECT_EQ(SortArrowDirection(h.view->header(), 0), 0) << "no sort field, no triangle";
    ASSERT_TRUE(h.view->OnCommand(unsigned(ID_SORT_BYFIELD_FIRST) + FIELD_SYMBOL));
    EXPECT_EQ(h.Rows(), (Rows{"AAA", "BBB", "CCC"}));
    EXPECT_TRUE(h.doc.IsModified());
    EXPECT_EQ(SortArrowDirection(h.view->header(), 0), 1) << "ascending points up";

    EXPECT_TRUE(h.view->OnCommand(unsigned(ID_SORT_BYFIELD_FIRST) + FIELD_SYMBOL));
    EXPECT_EQ(h.Rows(), (Rows{"CCC", "BBB", "AAA"})) << "the same field again flips";
    EXPECT_EQ(SortArrowDirection(h.view->header(), 0), -1) << "descending points down";
    CCmdUI ui;
    ui.id = ID_SORT_ASCENDING;
    ASSERT_TRUE(h.view->OnUpdateCommand(ui));
    EXPECT_TRUE(ui.enabled);
    // The item is unchecked because the direction is now descending; it stays enabled because
    // there is a sort field.
    EXPECT_FALSE(ui.checked);

    // A click on the price column's header: another field keeps the descending direction.
    emit h.view->header()->sectionClicked(h.view->ListModel()->ColumnOfField(FIELD_PRICE));
    // Descending by price: 3, 2, 1.
    EXPECT_EQ(h.Rows(), (Rows{"AAA", "CCC", "BBB"}));
    EXPECT_EQ(h.view->SortHeader()->GetSortColumn(),
              h.view->ListModel()->ColumnOfField(FIELD_PRICE));
    EXPECT_EQ(SortArrowDirection(h.view->header(), 0), 0);
    EXPECT_EQ(SortArrowDirection(h.view->header(), h.view->ListModel()->ColumnOfField(FIELD_PRICE)),
              -1);

    // Flips the direction and sorts again by the same field, so the price order turns round to 1,
    // 2, 3.
    EXPECT_TRUE(h.view->OnCommand(ID_SORT_ASCENDING));
    EXPECT_EQ(h.Rows(), (Rows{"BBB", "CCC", "AAA"}));
    EXPECT_FALSE(h.view->OnCommand(ID_SYMBOL_UPDATEALL)) << "not a command of this Part";
}

TEST(ReportViewSort, NoSortFieldLeavesOrderAlone)
{
    Harness h;
    h.Add("CCC", 1);
    h.Add("AAA", 3);
    h.Add("BBB", 2);
    h.Open();
    // The value -1 means that no sort field is chosen.
    ASSERT_EQ(h.view->GetSortField(), -1);
    h.doc.UpdateAllViews(nullptr, HINT_RESORT);
    h.view->OnCommand(ID_SORT_ASCENDING);  // flips the direction, sorts nothing
    EXPECT_EQ(h.Rows(), (Rows{"CCC", "AAA", "BBB"}));
    EXPECT_EQ(h.DocOrder(VIEW_ALL_SYMBOLS), (Rows{"CCC", "AAA", "BBB"}));
    EXPECT_EQ(h.view->SortHeader()->GetSortColumn(), -1);
}

TEST(ReportViewSort, SymbolWithoutRowStaysInTheViewList)
{
    Harness h;
    h.Add("AAA", 1, 0, 10, 1);
    h.Add("BBB", 1, 0, 10, 1);
    CStockInfo* c = h.Add("CCC", 1, 0, 10, 1);
    h.doc.m_nCurrentView = VIEW_PORTFOLIO;
    h.Open();
    // The holding goes, the portfolio list is not rebuilt yet: no row, still in the list.
    c->DeleteAllLots();
    // The hint takes the row away because the symbol holds no shares, while the document's list
    // keeps all three until it is rebuilt.
    h.doc.UpdateAllViews(nullptr, HINT_HOLDING_CHANGED, c);
    ASSERT_EQ(h.DocOrder(VIEW_PORTFOLIO).size(), 3u);

    // The first call sorts ascending and the second flips it, so CCC comes first in the document's
    // list although it has no row.
    h.view->SortByField(FIELD_SYMBOL);
    h.view->SortByField(FIELD_SYMBOL);  // descending
    QApplication::processEvents();
    EXPECT_EQ(h.Rows(), (Rows{"BBB", "AAA", "TOTAL"}));
    EXPECT_EQ(h.DocOrder(VIEW_PORTFOLIO), (Rows{"CCC", "BBB", "AAA"}))
        << "sorting reorders the document's list and drops nothing from it";
}

TEST(ReportViewSort, HeldBackWhileNotAllowed)
{
    Harness h;
    h.Add("BBB");
    h.Add("AAA");
    h.Open();
    h.doc.GetCurrentViewProfile()->m_nSortField = FIELD_SYMBOL;
    // A resort requested while it is not allowed is remembered as pending and leaves the rows
    // alone. ResortList carries it out once it is allowed again.
    h.view->SetAllowResort(false);
    h.doc.UpdateAllViews(nullptr, HINT_RESORT);
    EXPECT_TRUE(h.view->IsResortPending());
    EXPECT_EQ(h.Rows(), (Rows{"BBB", "AAA"}));
    h.view->SetAllowResort(true);
    h.view->ResortList();
    EXPECT_FALSE(h.view->IsResortPending());
    EXPECT_EQ(h.Rows(), (Rows{"AAA", "BBB"}));
}

TEST(ReportViewSort, SelectionFollowsItsRecords)
{
    Harness h;
    CStockInfo* c = h.Add("CCC");
    h.Add("AAA");
    CStockInfo* b = h.Add("BBB");
    h.Open();
    // Selects CCC and BBB. After the sort they sit in rows 2 and 1, and the selection is returned
    // in row order, hence b before c.
    h.view->SelectRows({0, 2});
    h.view->SortByField(FIELD_SYMBOL);
    EXPECT_EQ(h.view->GetSelectedSymbols(), (std::vector<CStockInfo*>{b, c}));
}

// ---- the TOTAL row ------------------------------------------------------------------------

TEST(ReportViewTotals, ComesWithSharesAndGoesWithTheLast)
{
    Harness h;
    CStockInfo* a = h.Add("AAA", 10);
    CStockInfo* b = h.Add("BBB", 20);
    const std::uint16_t cat = h.doc.AddCategory("Tech");
    h.doc.AddToCategory(a, cat);
    h.doc.AddToCategory(b, cat);
    // A category's id also serves as the id of its view, and its profile takes the category's
    // name.
    h.doc.m_nCurrentView = cat;
    h.Open();
    EXPECT_EQ(h.Rows(), (Rows{"AAA", "BBB"})) << "no shares, no TOTAL row";
    ASSERT_NE(h.doc.FindViewProfile("Tech"), nullptr);

    Harness::Buy(b, 5, 18);
    h.doc.RebuildPortfolio();
    h.doc.UpdateAllViews(nullptr, HINT_HOLDING_CHANGED, b);
    // The totals are only marked as pending here; the TOTAL row appears after the event loop has
    // run.
    EXPECT_TRUE(h.view->IsTotalsPending());
    QApplication::processEvents();
    EXPECT_EQ(h.Rows(), (Rows{"AAA", "BBB", "TOTAL"}));

    b->DeleteAllLots();
    h.doc.RebuildPortfolio();
    h.doc.UpdateAllViews(nullptr, HINT_HOLDING_CHANGED, b);
    QApplication::processEvents();
    EXPECT_EQ(h.Rows(), (Rows{"AAA", "BBB"}));
}

TEST(ReportViewTotals, OnePassPerEventLoopTurn)
{
    Harness h;
    std::vector<CStockInfo*> syms;
    for (int i = 0; i < 50; ++i)
        syms.push_back(h.Add(("S" + std::to_string(i)).c_str(), 10, 0, 10, 10));
    h.Open();
    h.ShowField(FIELD_CURRENT_VALUE);
    // The value column is not shown by default, so the profile is changed and applied before its
    // text can be read.
    h.view->ApplyColumnProfile();
    const int totalRow = h.view->FindSymbolRow(nullptr);
    // A null symbol finds the TOTAL row. With fifty symbols in rows 0 to 49 it is row 50.
    ASSERT_EQ(totalRow, 50);
    const int valueCol = h.view->ListModel()->ColumnOfField(FIELD_CURRENT_VALUE);
    // Fifty symbols with 10 shares each at 10 give 5,000; at 11 they give 5,500 further down.
    EXPECT_EQ(h.view->CellText(totalRow, valueCol), QStringLiteral("5,000.00"));

    for (CStockInfo* s : syms) {
        s->m_dLast = 11;
        h.doc.UpdateAllViews(nullptr, HINT_SYMBOL_ALL, s);
    }
    // Fifty quotes, no pass yet: the totals wait for the event loop.
    EXPECT_TRUE(h.view->IsTotalsPending());
    EXPECT_EQ(h.view->CellText(totalRow, valueCol), QStringLiteral("5,000.00"));
    QApplication::processEvents();
    EXPECT_FALSE(h.view->IsTotalsPending());
    EXPECT_EQ(h.view->CellText(totalRow, valueCol), QStringLiteral("5,500.00"));
}

TEST(ReportViewTotals, CopiedTextIsTheShownText)
{
    Harness h;
    h.Add("FREE", 5, 5, 100, 0);  // cost 0: "% Gain" has no value
    h.Add("@CASH", 1000);
    // Zeros are to be shown, so the empty percentage checked below means that there is no value
    // and not a hidden zero.
    h.settings.m_bShowZero = true;
    h.Open();
    for (int f : {FIELD_PERCENT_CHANGE, FIELD_TOTAL_BASIS, FIELD_TOTAL_COMMISSION, FIELD_TOTAL_COST,
                  FIELD_CURRENT_VALUE, FIELD_GAIN, FIELD_PERCENT_GAIN})
        h.ShowField(f);
    h.view->ApplyColumnProfile();
    const int row = h.view->FindSymbolRow(nullptr);
    ASSERT_GE(row, 0);
    // Goes through the shown columns and compares the text meant for copying with the cell, so the
    // two cannot drift apart in format.
    for (int col = 0; col < h.view->ListModel()->ColumnCount(); ++col) {
        const int field = h.view->ListModel()->GetColumn(col).nSubItem;
        EXPECT_EQ(h.view->GetTotalsText(col == 0 ? FIELD_SYMBOL : field),
                  h.view->CellText(row, col).toStdString())
            << "field " << field;
    }
    EXPECT_EQ(h.view->CellText(row, h.view->ListModel()->ColumnOfField(FIELD_PERCENT_GAIN)),
              QString());
    EXPECT_EQ(h.view->CellText(row, 0), QStringLiteral("TOTAL"));
}

TEST(ReportViewTotals, StaysLastThroughSortsAndDrags)
{
    Harness h;
    h.Add("BBB", 2, 0, 1, 1);
    h.Add("AAA", 1, 0, 1, 1);
    h.Open();
    EXPECT_EQ(h.Rows(), (Rows{"BBB", "AAA", "TOTAL"}));
    // A symbol added later goes below the TOTAL row until the next sort.
    h.Add("CCC", 3);
    h.doc.UpdateAllViews(nullptr, HINT_SYMBOL_ALL, h.doc.GetSymbol(2));
    EXPECT_EQ(h.Rows(), (Rows{"BBB", "AAA", "TOTAL", "CCC"}));

    h.view->SortByField(FIELD_PRICE);
    EXPECT_EQ(h.Rows(), (Rows{"AAA", "BBB", "CCC", "TOTAL"}));
    h.view->SortByField(FIELD_PRICE);
    EXPECT_EQ(h.Rows(), (Rows{"CCC", "BBB", "AAA", "TOTAL"}));
    h.view->OnDragColumn(3, 1);
    EXPECT_EQ(h.Rows(), (Rows{"CCC", "BBB", "AAA", "TOTAL"}));
}

// ---- columns ------------------------------------------------------------------------------

TEST(ReportViewColumns, DragMovesListAndProfileAlike)
{
    // The start order is 1, 2, 3, 6, 7, 4, 5, and the target is a gap in that order before the
    // column is taken out. From 2 to 4 moves field 3 in front of field 7, so it ends at position
    // 3. A target of 7, the column count, means the end.
    struct Case {
        int from, to;
        std::vector<int> fields;
        bool modified;
        const char* why;
    } cases[] = {
        {2, 4, {1, 2, 6, 3, 7, 4, 5}, true, "forward: goes in front of the target"},
        {4, 1, {1, 7, 2, 3, 6, 4, 5}, true, "backward"},
        {1, 7, {1, 3, 6, 7, 4, 5, 2}, true, "past the last column"},
        {0, 3, {1, 2, 3, 6, 7, 4, 5}, false, "the symbol column stays first"},
        {3, 0, {1, 2, 3, 6, 7, 4, 5}, false, "nothing goes before the symbol column"},
    };
    for (const Case& c : cases) {
        Harness h;
        h.Add("AAA");
        h.Open();
        h.doc.GetCurrentViewProfile()->m_nSortField = FIELD_LOW;
        h.doc.SetModifiedFlag(false);
        h.view->OnDragColumn(c.from, c.to);
        EXPECT_EQ(h.ColumnFields(), c.fields) << c.why;
        EXPECT_EQ(h.ProfileShownFields(), c.fields) << c.why << ": profile";
        // A refused drag must not mark the document as modified.
        EXPECT_EQ(h.doc.IsModified(), c.modified) << c.why;
        EXPECT_EQ(h.doc.GetCurrentViewProfile()->GetColumnPosition(FIELD_LOW),
                  h.view->ListModel()->ColumnOfField(FIELD_LOW))
            << c.why << ": the position map follows";
    }
}

TEST(ReportViewColumns, HeaderDragKeepsVisualAndListPositionsEqual)
{
    Harness h;
    h.Add("AAA", 7.25);
    h.Open();
    h.view->header()->resizeSection(2, 91);
    // Read back from the header, so the later check compares with the size it really took.
    const int width = h.view->header()->sectionSize(2);
    DragCaption(h.view->header(), 2, 5);  // "$ Change" dropped where "Low" was
    // Field 3 is dropped in front of position 5. Taking it out moves the columns between one place
    // left, so it ends at position 4.
    EXPECT_EQ(h.ColumnFields(), (std::vector<int>{1, 2, 6, 7, 3, 4, 5}));
    for (int i = 0; i < h.view->header()->count(); ++i)
        EXPECT_EQ(h.view->header()->logicalIndex(i), i);
    EXPECT_EQ(h.view->header()->sectionSize(4), width) << "the width moves with the column";
    EXPECT_EQ(h.Cell(h.doc.GetSymbol(0), FIELD_PRICE), QStringLiteral("7.2500"));

    // A drop in front of the symbol column is refused, also when it comes from the mouse.
    DragCaption(h.view->header(), 3, 0);
    EXPECT_EQ(h.ColumnFields(), (std::vector<int>{1, 2, 6, 7, 3, 4, 5}));
}

TEST(ReportViewColumns, WidthsGoBackToTheProfile)
{
    Harness h;
    h.Add("AAA");
    h.Open();
    h.doc.SetModifiedFlag(false);
    // Resizing writes to the profile at once, converted back from display scale, so 123 is what
    // gets stored.
    h.view->header()->resizeSection(1, h.view->DisplayWidth(123));
    CColumnProfile* all = h.doc.GetCurrentViewProfile();
    EXPECT_EQ(all->GetColumn(all->FindColumnById(FIELD_PRICE))->m_nWidth, 123);
    EXPECT_TRUE(h.doc.IsModified());
}

TEST(ReportViewColumns, StoredWidthsShowAtTheListFontsScale)
{
    // The default widths were sized for a smaller font: shown as stored, the Volume column
    // cuts a volume of eight digits. The list scales them for display and stores them as
    // they were.
    Harness h;
    h.Add("AAA")->m_dVolume = 12345600;
    h.Open();
    EXPECT_GE(h.view->ColumnScale(), 1.0);
    const int col = h.view->ListModel()->ColumnOfField(FIELD_VOLUME);
    ASSERT_GE(col, 0);
    const QString volume = h.Cell(h.doc.GetSymbol(0), FIELD_VOLUME);
    ASSERT_EQ(volume, QStringLiteral("12,345,600"));
    const int kCellOffset = 12;  // the list's text offset in a cell
    // The function returns the text unchanged only if it fits the width less the offset, so
    // equality means that nothing was cut.
    EXPECT_EQ(CListViewEx::MakeShortString(h.view->fontMetrics(), volume,
                                           h.view->header()->sectionSize(col), kCellOffset),
              volume)
        << "shown whole in the default column";

    // Nothing resized: every width goes back to the profile exactly as it came.
    CColumnProfile* all = h.doc.GetCurrentViewProfile();
    std::vector<int> before;
    for (const auto& c : all->m_columns)
        before.push_back(c->m_nWidth);
    // Reads the displayed widths back. Rounding in the scaling must not shift a stored width, or
    // it would creep a little with each pass.
    all->ReadColumnWidths(*h.view);
    std::vector<int> after;
    for (const auto& c : all->m_columns)
        after.push_back(c->m_nWidth);
    EXPECT_EQ(after, before);
    EXPECT_EQ(all->GetColumn(all->FindColumnById(FIELD_VOLUME))->m_nWidth, 75);
}

TEST(ReportViewColumns, NewViewProfileStartsFromAllSymbols)
{
    Harness h;
    h.Add("AAA", 1, 0, 5, 1);
    h.Open();
    CColumnProfile* all = h.doc.GetCurrentViewProfile();
    // Makes the profile differ from the defaults in two places, so a copy of it can be told from a
    // freshly built one.
    all->SetColumnShown(all->FindColumnById(FIELD_VOLUME), false);
    h.ShowField(FIELD_SHARES);
    h.view->ApplyColumnProfile();
    EXPECT_EQ(h.ColumnFields(), (std::vector<int>{1, 2, 3, 6, 7, 5, 19}));

    h.doc.m_nCurrentView = VIEW_PORTFOLIO;
    // Changing the view number does nothing by itself; the rebuild hint makes the view switch its
    // profile, columns and rows.
    h.doc.UpdateAllViews(nullptr, HINT_FULL_REBUILD);
    ASSERT_NE(h.doc.GetCurrentViewProfile(), all);
    EXPECT_EQ(h.doc.GetCurrentViewProfile()->m_strName, "Portfolio");
    EXPECT_EQ(h.ColumnFields(), (std::vector<int>{1, 2, 3, 6, 7, 5, 19}));
    EXPECT_EQ(h.Rows(), (Rows{"AAA", "TOTAL"}));

    // A category that does not exist keeps the profile and columns as they are.
    h.doc.m_nCurrentView = 150;
    h.doc.UpdateAllViews(nullptr, HINT_FULL_REBUILD);
    EXPECT_EQ(h.doc.GetCurrentViewProfile()->m_strName, "Portfolio");
    // The rows do follow the unknown view: it has no symbols, so the list is empty.
    EXPECT_TRUE(h.Rows().empty());
}

TEST(ReportViewColumns, SortMenuListsShownColumns)
{
    Harness h;
    h.Add("AAA");
    h.Open();
    h.view->SortByField(FIELD_HIGH);
    QMenu menu;
    menu.addAction(QStringLiteral("&Ascending"))->setData(unsigned(ID_SORT_ASCENDING));
    menu.addSeparator();
    // A leftover sort item. Items with a sort id are replaced on each build, while the direction
    // item and the separator stay, so the menu has 2 + 7 entries.
    menu.addAction(QStringLiteral("by Stale"))->setData(unsigned(ID_SORT_BYFIELD_FIRST + 12));
    h.view->BuildSortMenu(&menu);
    const QList<QAction*> acts = menu.actions();
    ASSERT_EQ(acts.size(), 2 + 7);
    EXPECT_EQ(acts[0]->data().toUInt(), unsigned(ID_SORT_ASCENDING));
    const std::vector<int> fields = h.ColumnFields();
    for (int i = 0; i < 7; ++i) {
        // The first two entries are the ones that were kept, so column i is found at entry 2 + i.
        QAction* a = acts[2 + i];
        EXPECT_EQ(a->data().toUInt(), unsigned(ID_SORT_BYFIELD_FIRST) + unsigned(fields[i]));
        EXPECT_TRUE(a->isEnabled());
        EXPECT_EQ(a->isChecked(), fields[i] == FIELD_HIGH) << a->text().toStdString();
    }
    EXPECT_EQ(acts[2]->text(), QStringLiteral("by Symbol"));
    EXPECT_EQ(acts[3]->text(), QStringLiteral("by Price"));

    // The view's own items run the sort; with the frame's actions the frame routes them.
    acts[3]->trigger();
    EXPECT_EQ(h.view->GetSortField(), FIELD_PRICE);
    std::vector<std::unique_ptr<QAction>> routed;
    h.view->BuildSortMenu(&menu, [&](unsigned id) {
        // The test owns these actions and the menu only shows them. Growing the vector moves the
        // smart pointers but not the actions, so the returned addresses stay valid.
        routed.push_back(std::make_unique<QAction>());
        routed.back()->setObjectName(QString::number(id));
        return routed.back().get();
    });
    ASSERT_EQ(menu.actions().size(), 2 + 7);
    // Entry 3 belongs to the second column, the price, which was the second id asked for.
    EXPECT_EQ(menu.actions()[3], routed[1].get());
    EXPECT_TRUE(routed[1]->isChecked()) << "price is the sort field now";
    // Takes the borrowed actions out of the menu while they still exist.
    menu.clear();
}

// ---- selection ----------------------------------------------------------------------------

TEST(ReportViewSelection, SingleSelectedSymbolTellsTheOtherViews)
{
    Harness h;
    h.Add("AAA", 1, 0, 1, 1);
    CStockInfo* b = h.Add("BBB");
    h.Open();
    RecordingView chart;
    h.doc.AddView(&chart);

    h.view->SelectRows({1});
    // One selected symbol sends one hint, and it carries the symbol itself, so a chart knows what
    // to show.
    ASSERT_EQ(chart.hints.size(), 1u);
    EXPECT_EQ(chart.hints[0], std::make_pair(std::uint32_t(HINT_HISTORY_CHANGED), b));

    h.view->SelectRows({0, 1});
    // Selects the TOTAL row alone. It has no symbol, so there is nothing to pass on and nothing to
    // count.
    h.view->SelectRows({h.view->FindSymbolRow(nullptr)});
    EXPECT_EQ(chart.hints.size(), 1u) << "two rows, or the TOTAL row alone, tell nothing";
    EXPECT_EQ(h.view->CountSelected(false), 0);
    // The recording view is destroyed before the document, so it has to be removed first.
    h.doc.RemoveView(&chart);
}

TEST(ReportViewSelection, CountSkipsTotalAndCash)
{
    Harness h;
    // The shares bring in the TOTAL row, which makes row 2 selectable beside the stock and the
    // cash.
    h.Add("AAA", 1, 0, 1, 1);
    h.Add("@CASH", 100);
    h.Open();
    h.view->SelectRows({0, 1, 2});
    EXPECT_EQ(h.view->GetSelectedRows().size(), 3u);
    // TOTAL is left out of both counts, and the argument decides whether cash is left out too: 2
    // with it, 1 without.
    EXPECT_EQ(h.view->CountSelected(false), 2);
    EXPECT_EQ(h.view->CountSelected(true), 1);
    EXPECT_EQ(h.view->GetRowSymbols().size(), 2u);
}

}  // namespace
