// View profiles: the default column table, merging, the list-view operations and moving
// columns.
#include "model/ColumnProfile.h"

#include "model/FieldIds.h"
#include "model/QuotewellDoc.h"

#include <gtest/gtest.h>

using namespace tickora;

namespace {

// A list view's columns: sub-items in display order.
class FakeColumnList : public IColumnList {
public:
    // One header as the control holds it. Its index in the vector is the display position, while
    // subItem stays with the column when headers are reordered.
    struct Column {
        std::string title;
        int align, width, subItem;
    };
    int GetColumnCount() const override { return static_cast<int>(columns.size()); }
    // The index is not checked, so callers must compare it with GetColumnCount() first. The
    // lookups at position 99 further down depend on that.
    int GetColumnSubItem(int n) const override { return columns[static_cast<size_t>(n)].subItem; }
    int GetColumnWidth(int n) const override { return columns[static_cast<size_t>(n)].width; }
    void InsertColumn(int nPos, const std::string& title, int align, int width, int sub) override
    {
        // nPos may equal the current count, which appends. Any column already at nPos or after it
        // moves one place to the right.
        columns.insert(columns.begin() + nPos, Column{title, align, width, sub});
    }
    // Later columns move one place to the left, so code that empties the list has to delete from
    // the end or keep deleting position 0.
    void DeleteColumn(int nPos) override { columns.erase(columns.begin() + nPos); }
    std::vector<Column> columns;
};

// Returns the field ids in profile order, hidden columns included. Comparing two such lists shows
// whether a swap or a move changed the layout.
std::vector<int> Ids(const CColumnProfile& p)
{
    std::vector<int> v;
    for (const auto& c : p.m_columns)
        v.push_back(c->m_nFieldId);
    return v;
}

CColumnProfile DefaultProfile()
{
    // Starting from an empty profile means that every column comes from the default table and none
    // is merged into an existing one.
    CColumnProfile p;
    CQuotewellDoc::ApplyDefaultColumns(&p);
    return p;
}

TEST(ColumnProfile, DefaultTableGivesThirtyTwoColumnsSevenShown)
{
    const CColumnProfile p = DefaultProfile();
    ASSERT_EQ(p.GetColumnCount(), 32);
    std::vector<std::string> shown;
    for (const auto& c : p.m_columns)
        if (c->m_bShown)
            shown.push_back(c->m_strTitle);
    // The titles come out in profile order, which is not id order: Volume has id 4 and Last Update
    // 5, yet both stand after High (6) and Low (7).
    EXPECT_EQ(shown, (std::vector<std::string>{"Symbol", "Price", "$ Change", "High", "Low",
                                               "Volume", "Last Update"}));
    const CColumnInfo* size = p.GetColumn(p.FindColumnById(FIELD_LAST_SIZE));
    EXPECT_EQ(size->m_nAlign, COLUMN_ALIGN_LEFT) << "Last Size is left-aligned";
    EXPECT_EQ(size->m_nReserved1, 0);
    EXPECT_EQ(size->m_nReserved2, -1);
    EXPECT_EQ(p.GetColumn(p.FindColumnById(FIELD_BID_X_ASK))->m_nWidth, 100);
}

TEST(ColumnProfile, MergeKeepsUserLayoutAndRenames)
{
    // The profile starts with a single Price column whose title, width and shown flag all differ
    // from what the checks would find if the defaults replaced it.
    CColumnProfile p;
    auto col = CColumnProfile::NewColumn();
    col->m_nFieldId = FIELD_PRICE;
    col->m_strTitle = "Last";
    col->m_nWidth = 40;
    col->m_bShown = false;
    // AddColumn takes ownership, so col is null from here on and the column is reached through the
    // profile.
    p.AddColumn(std::move(col));
    CQuotewellDoc::ApplyDefaultColumns(&p);
    ASSERT_EQ(p.GetColumnCount(), 32) << "no second Price column";
    // Price keeps index 0, where the user had it, although the default table puts it at index 2.
    // The other 31 columns are added after it.
    const CColumnInfo* price = p.GetColumn(0);
    EXPECT_EQ(price->m_strTitle, "Price");
    EXPECT_EQ(price->m_nWidth, 40);
    EXPECT_FALSE(price->m_bShown);
    // The default Price column is right-aligned, as the list-view test shows, so left alignment
    // here can only come from the column made by NewColumn.
    EXPECT_EQ(price->m_nAlign, COLUMN_ALIGN_LEFT) << "alignment kept";

    // Merging another profile goes further than applying the defaults: the width is taken over as
    // well as the title, so 40 becomes 99.
    CColumnProfile other;
    auto o = CColumnProfile::NewColumn();
    o->m_nFieldId = FIELD_PRICE;
    o->m_nWidth = 99;
    o->m_strTitle = "P";
    other.AddColumn(std::move(o));
    auto extra = CColumnProfile::NewColumn();
    extra->m_nFieldId = 7000;
    other.AddColumn(std::move(extra));
    p.MergeProfile(other);
    // Field 7000 matches no existing column and is appended: 32 + 1 = 33, with the new one at
    // index 32.
    EXPECT_EQ(p.GetColumnCount(), 33);
    EXPECT_EQ(p.GetColumn(0)->m_nWidth, 99);
    EXPECT_EQ(p.GetColumn(0)->m_strTitle, "P");
    EXPECT_EQ(p.GetColumn(32)->m_nFieldId, 7000);
}

TEST(ColumnProfile, LookupsAndAddingTheSameColumnTwice)
{
    CColumnProfile p = DefaultProfile();
    CColumnInfo* pPrice = p.GetColumn(2);
    // The unique_ptr wraps a pointer the profile already owns. AddColumn has to recognise it and
    // give up this second ownership, because destroying the column would leave a dangling entry in
    // the list. It returns the existing index instead of adding one.
    EXPECT_EQ(p.AddColumn(std::unique_ptr<CColumnInfo>(pPrice)), 2);
    EXPECT_EQ(p.GetColumnCount(), 32);
    EXPECT_EQ(p.FindColumn(pPrice), 2);
    EXPECT_EQ(p.FindColumnByTitle("price"), -1) << "titles are case-sensitive";
    EXPECT_EQ(p.FindColumnByTitle("Price"), 2);
    // Valid indexes are 0 to 31. Both GetColumn and SetColumnShown answer an index outside them
    // with null, and SetColumnShown otherwise returns the column it changed.
    EXPECT_EQ(p.GetColumn(32), nullptr);
    EXPECT_EQ(p.SetColumnShown(40, true), nullptr);
    EXPECT_EQ(p.SetColumnShown(1, true)->m_nFieldId, FIELD_NAME);
}

TEST(ColumnProfile, SwapColumnByTitle)
{
    CColumnProfile p = DefaultProfile();
    // The two columns trade places and the one between them stays: Symbol goes from 0 to 2, Price
    // from 2 to 0.
    p.SwapColumnByTitle(0, "Price");
    EXPECT_EQ(p.GetColumn(0)->m_nFieldId, FIELD_PRICE);
    EXPECT_EQ(p.GetColumn(2)->m_nFieldId, FIELD_SYMBOL);
    // Taken after the first swap, when Price is at index 0. That is what makes 0 the title's own
    // index in the loop.
    const std::vector<int> before = Ids(p);
    for (int n : {-1, 32, 0})  // -1, past the end, the title's own index
        p.SwapColumnByTitle(n, "Price");
    p.SwapColumnByTitle(1, "No such title");
    EXPECT_EQ(Ids(p), before);
}

TEST(ColumnProfile, ListViewColumnsAndPositions)
{
    CColumnProfile p = DefaultProfile();
    FakeColumnList list;
    // Only shown columns reach the list, so list positions and profile indexes differ: Price is at
    // list position 1 but profile index 2.
    p.InsertColumns(list);
    ASSERT_EQ(list.GetColumnCount(), 7);
    EXPECT_EQ(list.columns[1].title, "Price");
    // The sub-item carries the field id. It is the link from a list column back to its profile
    // column once the user has reordered the headers.
    EXPECT_EQ(list.columns[1].subItem, FIELD_PRICE);
    EXPECT_EQ(list.columns[1].align, COLUMN_ALIGN_RIGHT);
    EXPECT_EQ(p.GetColumnPosition(FIELD_LAST_UPDATE), 6);
    EXPECT_EQ(p.GetColumnPosition(FIELD_NAME), -1) << "hidden";

    // A width changed in the list does not reach the profile until ReadColumnWidths copies it
    // back, matching columns by field and not by position.
    list.columns[1].width = 123;
    p.ReadColumnWidths(list);
    EXPECT_EQ(p.GetColumn(p.FindColumnById(FIELD_PRICE))->m_nWidth, 123);

    // The swap bypasses the profile, so its position map is out of date until RebuildPositionMap
    // reads the list again.
    std::swap(list.columns[0], list.columns[1]);  // the user dragged a header
    p.RebuildPositionMap(list);
    EXPECT_EQ(p.GetColumnPosition(FIELD_PRICE), 0);
    // A position past the end gives sub-item 0, not -1.
    EXPECT_EQ(CColumnProfile::GetSubItemAt(list, 99), 0);

    p.DeleteColumns(list);
    EXPECT_EQ(list.GetColumnCount(), 0);
    EXPECT_EQ(p.GetColumnPosition(FIELD_PRICE), -1);
}

TEST(ColumnProfile, MoveColumn)
{
    struct Case {
        // Both are list positions, counted over shown columns only, whereas wantFirst is in
        // profile order and includes hidden ones.
        int from, to;
        std::vector<int> wantFirst;  // the first profile columns after the move
        const char* why;
    };
    // Shown columns, by list position: 0 Symbol(1), 1 Price(2), 2 $Change(3), 3 High(6),
    // 4 Low(7), 5 Volume(4), 6 Last Update(5).
    const Case cases[] = {
        {2, 0, {3, 1, 12, 2, 13}, "move $ Change before Symbol"},
        {0, 2, {12, 2, 1, 3, 13}, "move Symbol onto $ Change: it lands before it"},
        {1, 1, {1, 12, 2, 3, 13}, "onto its own place: nothing"},
    };
    for (const auto& c : cases) {
        CColumnProfile p = DefaultProfile();
        FakeColumnList list;
        p.InsertColumns(list);
        p.MoveColumn(list, c.from, c.to);
        const std::vector<int> ids = Ids(p);
        EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 5), c.wantFirst) << c.why;
        EXPECT_EQ(p.GetColumnCount(), 32) << c.why;
    }

    // Past the last column: after the last shown column (Last Update, profile index 16).
    CColumnProfile p = DefaultProfile();
    FakeColumnList list;
    p.InsertColumns(list);
    // Taking Symbol out of index 0 shifts the rest down by one, so Last Update goes from 16 to 15
    // and Symbol lands right behind it at 16.
    p.MoveColumn(list, 0, 99);
    EXPECT_EQ(p.GetColumn(15)->m_nFieldId, FIELD_LAST_UPDATE);
    EXPECT_EQ(p.GetColumn(16)->m_nFieldId, FIELD_SYMBOL);
    EXPECT_EQ(p.GetColumnCount(), 32);
}

TEST(ViewProfiles, DocumentList)
{
    CQuotewellDoc doc;
    // The document owns the profile and hands back a plain pointer, which is valid until
    // RemoveViewProfile is called for it.
    CColumnProfile* a = doc.NewViewProfile("All Symbols");
    EXPECT_FALSE(doc.IsModified()) << "no symbols: no change worth saving";
    doc.AddSymbol("X");
    // Clearing the flag here means that the next check sees only the effect of NewViewProfile, now
    // that the document has a symbol.
    doc.SetModifiedFlag(false);
    CColumnProfile* b = doc.NewViewProfile(nullptr);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(b->m_strName, "");
    EXPECT_EQ(b->m_nSortField, -1);
    EXPECT_TRUE(b->m_bSortAscending);
    EXPECT_EQ(doc.FindViewProfile("All Symbols"), a);
    EXPECT_EQ(doc.FindViewProfile("all symbols"), nullptr);
    doc.SetCurrentViewProfile(a);
    // Removing the current profile must also clear the current pointer, or it would refer to a
    // deleted object. From here on a must not be used.
    doc.RemoveViewProfile(a);
    EXPECT_EQ(doc.GetCurrentViewProfile(), nullptr);
    EXPECT_EQ(doc.GetViewProfileCount(), 1);
    // This profile lives on the stack and is not in the document's list, so removal has to find
    // the pointer in the list before it deletes anything.
    CColumnProfile stranger;
    doc.RemoveViewProfile(&stranger);
    EXPECT_EQ(doc.GetViewProfileCount(), 1);
}

}  // namespace
