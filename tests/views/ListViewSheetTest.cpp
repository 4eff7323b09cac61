// The Columns page over a shown symbol list: the profile's columns in order with their shown
// flags, Move Up and Move Down within their limits, the symbol column fixed, the options from
// the settings; applying changes the profile (order, shown flags, widths kept), the open list
// and the settings, an option alone leaves the columns alone, and Cancel changes nothing.
#include "views/ListViewSheet.h"

#include "controls/CheckDragListBox.h"
#include "model/FieldIds.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/StockInfo.h"
#include "views/BaseReportView.h"
#include "views/SymbolListModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace tickora;

namespace {

// Each test builds this harness, edits the page's widgets as a user would, then calls Apply or
// reject on the sheet and reads the result back from the profile, the open list and the settings.
// The harness holds one symbol, a shown list and the sheet over it, so the pending edits on the
// page can be told apart from what has reached the other three. Entries shows the page's side,
// ListFields the list's and ProfileShown the profile's; the last two give field ids in column
// order and can be compared directly.
struct SheetHarness {
    SheetHarness()
    {
        // The document and the sheet get the same settings object, so a test can change or read
        // one copy and see what both work with.
        doc.SetSettings(&settings);
        doc.GetSymbol(doc.AddSymbol("IBM"))->m_dLast = 100;
        view = std::make_unique<CBaseReportView>(&doc);
        view->resize(900, 300);
        view->show();
        view->OnInitialUpdate();
        sheet = std::make_unique<CListViewSheet>(*view, settings, &doc);
        page = sheet->Page();
        // Lets the pending show and layout events run before a test reads or clicks a widget.
        QApplication::processEvents();
    }
    ~SheetHarness()
    {
        // The sheet was built over the view and the view over the document, so they go in that
        // order while the document and the settings still live.
        sheet.reset();
        view.reset();
    }
    CColumnProfile& Profile() const { return *doc.GetCurrentViewProfile(); }
    // One string per row, the title followed by "+" when checked and "-" otherwise, so a single
    // comparison covers title and flag: a shown symbol column reads "Symbol+".
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < page->ColumnList()->count(); ++i)
            out.push_back(page->ColumnList()->item(i)->text().toStdString() +
                          (page->ColumnList()->GetCheck(i) == Qt::Checked ? "+" : "-"));
        return out;
    }
    // The view hands out unsigned ids; they are copied to int so the result compares with
    // ProfileShown and with lists of field constants.
    std::vector<int> ListFields() const
    {
        std::vector<std::uint32_t> ids;
        view->GetColumnFieldIds(ids);
        return {ids.begin(), ids.end()};
    }
    // Walks the columns in stored order and skips hidden ones, so a wrong order and a wrong flag
    // both show up as a different vector.
    std::vector<int> ProfileShown() const
    {
        std::vector<int> out;
        for (const auto& c : Profile().m_columns)
            if (c->m_bShown)
                out.push_back(c->m_nFieldId);
        return out;
    }

    // Members are destroyed from the bottom up: the document keeps a pointer to the settings and
    // the view one to the document, so both must be declared before their users.
    CSettings settings;
    CQuotewellDoc doc;
    std::unique_ptr<CBaseReportView> view;
    std::unique_ptr<CListViewSheet> sheet;
    // Belongs to the sheet and is no longer valid once the sheet is reset.
    CListViewGenPage* page = nullptr;
};

TEST(ColumnsPage, ShowsTheProfileAndTheOptionsAndKeepsTheFirstEntryInPlace)
{
    SheetHarness h;
    // Hidden columns have a row as well, so the count is that of the whole profile and not of the
    // shown columns.
    ASSERT_EQ(h.page->ColumnList()->count(), h.Profile().GetColumnCount());
    EXPECT_EQ(h.Entries()[0], "Symbol+");
    EXPECT_FALSE(h.page->ColumnList()->IsEnabled(0)) << "the symbol column cannot be hidden";
    EXPECT_EQ(h.page->FullRowBox()->isChecked(), h.settings.m_bViewFullRow);
    EXPECT_EQ(h.page->GridLinesBox()->isChecked(), h.settings.m_nViewGrid != 0);
    EXPECT_EQ(h.page->DottedButton()->isEnabled(), h.settings.m_nViewGrid != 0);

    struct Case {
        int row;
        bool up, down;
    };
    const int last = h.page->ColumnList()->count() - 1;
    // Row 1 cannot go up because row 0 is fixed, and row 0 cannot go down for the same reason; the
    // last row can go up but not down.
    const Case cases[] = {
        {0, false, false}, {1, false, true}, {2, true, true}, {last, true, false}};
    for (const Case& c : cases) {
        h.page->ColumnList()->setCurrentRow(c.row);
        EXPECT_EQ(h.page->MoveUpButton()->isEnabled(), c.up) << c.row;
        EXPECT_EQ(h.page->MoveDownButton()->isEnabled(), c.down) << c.row;
    }
}

TEST(ColumnsPage, OrderAndShownFlagsReachTheProfileAndTheOpenList)
{
    SheetHarness h;
    // Sorting by the column that is about to move gives the arrow check below something to follow:
    // the column goes from list position 2 to position 1.
    h.view->SortByField(FIELD_CHANGE);
    CColumnProfile& prof = h.Profile();
    const int changeWidth = prof.GetColumn(prof.FindColumnById(FIELD_CHANGE))->m_nWidth;
    const std::vector<int> before = h.ListFields();
    // The expected order further down is derived from this one, so the test stops here if the
    // default columns differ.
    ASSERT_EQ(before, (std::vector<int>{FIELD_SYMBOL, FIELD_PRICE, FIELD_CHANGE, FIELD_HIGH,
                                        FIELD_LOW, FIELD_VOLUME, FIELD_LAST_UPDATE}));

    // "$ Change" (entry 3) two places up, before the hidden "Name"; "Name" shown and
    // "Volume" hidden.
    auto entryOf = [&](const char* title) {
        // Rows shift with each move, so an entry is looked up by title when it is needed; -1 means
        // there is no such title.
        for (int i = 0; i < h.page->ColumnList()->count(); ++i)
            if (h.page->ColumnList()->item(i)->text() == QLatin1String(title))
                return i;
        return -1;
    };
    h.page->ColumnList()->setCurrentRow(entryOf("$ Change"));
    h.page->MoveUpButton()->click();
    h.page->MoveUpButton()->click();
    // The selection travels with the entry, 3 to 2 to 1, which is what lets the second click move
    // the same column again.
    EXPECT_EQ(h.page->ColumnList()->currentRow(), 1);
    h.page->ColumnList()->SetCheck(entryOf("Name"), Qt::Checked);
    h.page->ColumnList()->SetCheck(entryOf("Volume"), Qt::Unchecked);
    EXPECT_TRUE(h.page->IsModified());
    EXPECT_TRUE(h.sheet->Apply());

    // Taking out Change and Volume leaves Symbol, Price, High, Low, Last Update; putting Change
    // and Name in at position 1 gives Symbol, Change, Name, Price, High, Low, Last Update.
    std::vector<int> expected = before;
    expected.erase(std::find(expected.begin(), expected.end(), FIELD_CHANGE));
    expected.erase(std::find(expected.begin(), expected.end(), FIELD_VOLUME));
    expected.insert(expected.begin() + 1, {FIELD_CHANGE, FIELD_NAME});
    EXPECT_EQ(h.ListFields(), expected) << "the open list shows the new columns at once";
    EXPECT_EQ(h.ProfileShown(), expected);
    EXPECT_EQ(prof.GetColumn(prof.FindColumnById(FIELD_CHANGE))->m_nWidth, changeWidth)
        << "a moved column keeps its width";
    EXPECT_EQ(h.view->SortHeader()->GetSortColumn(),
              h.view->ListModel()->ColumnOfField(FIELD_CHANGE))
        << "the arrow follows the sort column to its new place";
    EXPECT_TRUE(h.doc.IsModified());
    EXPECT_FALSE(h.page->IsModified());
}

TEST(ColumnsPage, OptionsAloneChangeTheSettingsAndTheListButNotItsColumns)
{
    SheetHarness h;
    const std::vector<int> columns = h.ListFields();
    // Set after the page was filled, so the 2 found after Apply must come from the page's own
    // buttons.
    h.settings.m_nViewGrid = 1;
    h.page->GridLinesBox()->setChecked(true);
    h.page->SolidButton()->setChecked(true);
    // Setting both boxes to the opposite of their settings makes a real change whatever the
    // defaults are.
    h.page->FullRowBox()->setChecked(!h.settings.m_bViewFullRow);
    h.page->TitleTipsBox()->setChecked(!h.settings.m_bViewDataTips);
    const bool fullRow = h.page->FullRowBox()->isChecked();
    const bool tips = h.page->TitleTipsBox()->isChecked();
    ASSERT_TRUE(h.sheet->Apply());
    EXPECT_EQ(h.settings.m_nViewGrid, 2) << "grid lines with Solid lines store 2";
    EXPECT_TRUE(h.view->GetSolidGrid());
    EXPECT_EQ(h.settings.m_bViewFullRow, fullRow);
    EXPECT_EQ(h.view->GetFullRowSel(), fullRow);
    EXPECT_EQ(h.view->GetTitleTips(), tips);
    EXPECT_EQ(h.ListFields(), columns);

    h.page->GridLinesBox()->click();  // off
    EXPECT_FALSE(h.page->DottedButton()->isEnabled()) << "the styles follow the check box";
    EXPECT_FALSE(h.page->SolidButton()->isEnabled());
    ASSERT_TRUE(h.sheet->Apply());
    // Turning the grid off stores 0 even though Solid was chosen before.
    EXPECT_EQ(h.settings.m_nViewGrid, 0);
    EXPECT_FALSE(h.view->GetGridLines());

    // Applying again without a change changes nothing.
    h.doc.SetModifiedFlag(false);
    // A copy by value, because Apply writes to the harness's settings object itself.
    const CSettings kept = h.settings;
    ASSERT_TRUE(h.sheet->Apply());
    EXPECT_FALSE(h.doc.IsModified());
    EXPECT_EQ(h.settings.m_nViewGrid, kept.m_nViewGrid);
}

TEST(ColumnsPage, CancelChangesNothing)
{
    SheetHarness h;
    const std::vector<int> columns = h.ListFields();
    const std::vector<int> shown = h.ProfileShown();
    const bool fullRow = h.settings.m_bViewFullRow;
    // The entry at row 3 moves to row 2 and is then unchecked there, so an order change and a flag
    // change are both pending on the page.
    h.page->ColumnList()->setCurrentRow(3);
    h.page->MoveUpButton()->click();
    h.page->ColumnList()->SetCheck(2, Qt::Unchecked);
    h.page->FullRowBox()->setChecked(!fullRow);
    // Cleared after the edits and just before the cancel, so the last check sees what the cancel
    // itself does.
    h.doc.SetModifiedFlag(false);
    h.sheet->reject();
    EXPECT_EQ(h.ListFields(), columns);
    EXPECT_EQ(h.ProfileShown(), shown);
    EXPECT_EQ(h.settings.m_bViewFullRow, fullRow);
    EXPECT_EQ(h.view->GetFullRowSel(), fullRow);
    EXPECT_FALSE(h.doc.IsModified());
}

}  // namespace
