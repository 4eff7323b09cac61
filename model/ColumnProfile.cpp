/*
 * Keeps the ordered columns of a list view and carries them to and from the view. m_columns owns
 * the columns, hidden ones included, while the list has only the shown ones, so an index into one
 * is not an index into the other; the field id, which the list holds as sub-item, links them.
 * m_positions maps field ids to list positions: InsertColumns fills it, DeleteColumns empties it
 * and RebuildPositionMap reads it afresh from the list. The merge, swap and move methods change
 * only m_columns, so the list and the map stay as they were until they are rebuilt.
 */
#include "model/ColumnProfile.h"

#include "model/FieldIds.h"

#include <algorithm>

namespace tickora {

// Merged into an empty profile, the rows become columns in this order, so the row order is also
// the first display order. New rows must go before the last one, whose null title stops
// MergeColumnTable.
const COLUMN_DEFAULT g_defaultSymbolColumns[] = {
    {FIELD_SYMBOL, true, "Symbol", COLUMN_ALIGN_LEFT, 75},
    {FIELD_NAME, false, "Name", COLUMN_ALIGN_LEFT, 150},
    {FIELD_PRICE, true, "Price", COLUMN_ALIGN_RIGHT, 75},
    {FIELD_CHANGE, true, "$ Change", COLUMN_ALIGN_RIGHT, 75},
    {FIELD_PERCENT_CHANGE, false, "% Change", COLUMN_ALIGN_RIGHT, 75},
    {FIELD_OPEN, false, "Open", COLUMN_ALIGN_RIGHT, 75},
    {FIELD_OPEN_INTEREST, false, "Open Int.", COLUMN_ALIGN_RIGHT, 75},
    {FIELD_HIGH, true, "High", COLUMN_ALIGN_RIGHT, 75},
    {FIELD_LOW, true, "Low", COLUMN_ALIGN_RIGHT, 75},
    {FIELD_VOLUME, true, "Volume", COLUMN_ALIGN_RIGHT, 75},
    {FIELD_BID, false, "Bid", COLUMN_ALIGN_RIGHT, 75},
    {FIELD_ASK, false, "Ask", COLUMN_ALIGN_RIGHT, 75},
    {FIELD_BID_X_ASK, false, "Bid x Ask", COLUMN_ALIGN_RIGHT, 100},
    {FIELD_PREV_CLOSE, false, "Prev. Close", COLUMN_ALIGN_RIGHT, 75},
    {FIELD_52WEEK_HIGH, false, "52 Week High", COLUMN_ALIGN_RIGHT, 100},
    {FIELD_52WEEK_LOW, false, "52 Week Low", COLUMN_ALIGN_RIGHT, 100},
    {FIELD_LAST_UPDATE, true, "Last Update", COLUMN_ALIGN_RIGHT, 100},
    {FIELD_LAST_TRADE, false, "Last Trade", COLUMN_ALIGN_RIGHT, 75},
    {FIELD_LAST_SIZE, false, "Last Size", COLUMN_ALIGN_LEFT, 75},
    {FIELD_EXCHANGE, false, "Exchange", COLUMN_ALIGN_LEFT, 75},
    {FIELD_PE_RATIO, false, "P/E Ratio", COLUMN_ALIGN_RIGHT, 75},
    {FIELD_EPS, false, "EPS", COLUMN_ALIGN_RIGHT, 75},
    {FIELD_DIVIDEND, false, "Dividend", COLUMN_ALIGN_RIGHT, 75},
    {FIELD_YIELD, false, "Yield", COLUMN_ALIGN_RIGHT, 75},
    {FIELD_SHARES, false, "Shares", COLUMN_ALIGN_RIGHT, 75},
    {FIELD_AVG_BASIS, false, "Avg. Basis", COLUMN_ALIGN_RIGHT, 85},
    {FIELD_TOTAL_BASIS, false, "Total Basis", COLUMN_ALIGN_RIGHT, 85},
    {FIELD_TOTAL_COMMISSION, false, "Total Comm.", COLUMN_ALIGN_RIGHT, 85},
    {FIELD_TOTAL_COST, false, "Total Cost", COLUMN_ALIGN_RIGHT, 85},
    {FIELD_CURRENT_VALUE, false, "Curr. Value", COLUMN_ALIGN_RIGHT, 85},
    {FIELD_GAIN, false, "$ Gain", COLUMN_ALIGN_RIGHT, 75},
    {FIELD_PERCENT_GAIN, false, "% Gain", COLUMN_ALIGN_RIGHT, 75},
    {0, false, nullptr, 0, 0},
};

void CColumnInfo::SetFromDefault(const COLUMN_DEFAULT& row)
{
    m_nFieldId = row.nFieldId;
    m_bShown = row.bShown;
    // A std::string must not be assigned a null pointer, and the table's end row has one.
    m_strTitle = row.pszTitle ? row.pszTitle : "";
    m_nAlign = row.nAlign;
    m_nWidth = row.nWidth;
}

std::unique_ptr<CColumnInfo> CColumnProfile::NewColumn()
{
    return std::make_unique<CColumnInfo>();
}

int CColumnProfile::AddColumn(std::unique_ptr<CColumnInfo> column)
{
    if (!column)
        return -1;
    // The search compares addresses, not field ids, so a different object with an id already
    // present is still appended.
    const int n = FindColumn(column.get());
    if (n >= 0) {
        // The list owns that object already; dropping the second owner keeps one.
        (void)column.release();
        return n;
    }
    m_columns.push_back(std::move(column));
    return GetColumnCount() - 1;
}

CColumnInfo* CColumnProfile::GetColumn(int nIndex) const
{
    // A null result for an index out of range is what SetColumnShown relies on instead of a check
    // of its own.
    return nIndex >= 0 && nIndex < GetColumnCount() ? m_columns[static_cast<size_t>(nIndex)].get()
                                                    : nullptr;
}

int CColumnProfile::FindColumnById(int nFieldId) const
{
    // With duplicate ids the first column in display order is found.
    for (int i = 0; i < GetColumnCount(); ++i)
        if (m_columns[static_cast<size_t>(i)]->m_nFieldId == nFieldId)
            return i;
    return -1;
}

int CColumnProfile::FindColumnByTitle(std::string_view title) const
{
    for (int i = 0; i < GetColumnCount(); ++i)
        if (m_columns[static_cast<size_t>(i)]->m_strTitle == title)
            return i;
    return -1;
}

int CColumnProfile::FindColumn(const CColumnInfo* pColumn) const
{
    for (int i = 0; i < GetColumnCount(); ++i)
        if (m_columns[static_cast<size_t>(i)].get() == pColumn)
            return i;
    return -1;
}

CColumnInfo* CColumnProfile::SetColumnShown(int nIndex, bool bShown)
{
    CColumnInfo* p = GetColumn(nIndex);
    if (p)
        p->m_bShown = bShown;
    return p;
}

void CColumnProfile::SwapColumnByTitle(int nIndex, std::string_view title)
{
    const int nTitle = FindColumnByTitle(title);
    // An unknown title, an index out of range or a column swapped with itself leaves the order
    // alone.
    if (nTitle < 0 || nIndex < 0 || nIndex == nTitle || nIndex >= GetColumnCount())
        return;
    // Only the owning pointers change places, so a CColumnInfo pointer held elsewhere stays valid.
    std::swap(m_columns[static_cast<size_t>(nIndex)], m_columns[static_cast<size_t>(nTitle)]);
}

void CColumnProfile::MergeColumnTable(const COLUMN_DEFAULT* pTable)
{
    for (const COLUMN_DEFAULT* row = pTable; row && row->pszTitle; ++row) {
        const int n = FindColumnById(row->nFieldId);
        if (n >= 0) {
            // A column that exists takes only the title; its width, alignment, shown flag and
            // place are kept. Columns that are missing go to the end with all the defaults.
            m_columns[static_cast<size_t>(n)]->m_strTitle = row->pszTitle;
        } else {
            auto col = NewColumn();
            col->SetFromDefault(*row);
            m_columns.push_back(std::move(col));
        }
    }
}

void CColumnProfile::MergeProfile(const CColumnProfile& other)
{
    if (&other == this)
        return;
    for (const auto& src : other.m_columns) {
        const int n = FindColumnById(src->m_nFieldId);
        if (n >= 0) {
            // Unlike MergeColumnTable, this overwrites everything in the column, width and shown
            // flag too, but the column keeps its place in this profile.
            m_columns[static_cast<size_t>(n)]->CopyFrom(*src);
        } else {
            // A copy is made because each profile owns its own columns.
            m_columns.push_back(std::make_unique<CColumnInfo>(*src));
        }
    }
}

void CColumnProfile::InsertColumns(IColumnList& list)
{
    // Counts shown columns only: with the second of three hidden, the others get positions 0 and
    // 1. Counting starts at 0, so the list should be empty by now; DeleteColumns sees to that and
    // clears the old positions.
    int nPos = 0;
    for (const auto& col : m_columns) {
        if (!col->m_bShown)
            continue;
        list.InsertColumn(nPos, col->m_strTitle, col->m_nAlign, col->m_nWidth, col->m_nFieldId);
        m_positions[col->m_nFieldId] = nPos;
        ++nPos;
    }
}

void CColumnProfile::DeleteColumns(IColumnList& list)
{
    // Deleting from the end keeps the indices of the remaining columns unchanged.
    for (int n = list.GetColumnCount(); n > 0; --n)
        list.DeleteColumn(n - 1);
    m_positions.clear();
}

void CColumnProfile::ReadColumnWidths(const IColumnList& list)
{
    for (int i = 0; i < list.GetColumnCount(); ++i) {
        // The list may have another order and lacks the hidden columns, so the sub-item finds the
        // owner of each width. Hidden columns keep their stored width.
        const int n = FindColumnById(list.GetColumnSubItem(i));
        if (n >= 0)
            m_columns[static_cast<size_t>(n)]->m_nWidth = list.GetColumnWidth(i);
    }
}

void CColumnProfile::RebuildPositionMap(const IColumnList& list)
{
    // Without this, a field no longer in the list would keep its old position instead of giving
    // -1.
    m_positions.clear();
    for (int i = 0; i < list.GetColumnCount(); ++i)
        m_positions[list.GetColumnSubItem(i)] = i;
}

int CColumnProfile::GetSubItemAt(const IColumnList& list, int nPos)
{
    if (nPos < 0 || nPos >= list.GetColumnCount())
        return 0;
    return list.GetColumnSubItem(nPos);
}

int CColumnProfile::GetColumnPosition(int nFieldId) const
{
    const auto it = m_positions.find(nFieldId);
    return it == m_positions.end() ? -1 : it->second;
}

void CColumnProfile::MoveColumn(const IColumnList& list, int nFrom, int nTo)
{
    // Both positions are looked up in the list as it stands, so the call must come before the list
    // itself is reordered.
    const int k = FindColumnById(GetSubItemAt(list, nFrom));
    if (k < 0)
        return;
    int t = FindColumnById(GetSubItemAt(list, nTo));
    // No profile column at nTo means the moved one goes behind the last shown column, ahead of any
    // hidden ones that trail it.
    if (t < 0) {
        int nLastShown = -1;
        for (int i = 0; i < GetColumnCount(); ++i)
            if (m_columns[static_cast<size_t>(i)]->m_bShown)
                nLastShown = i;
        t = nLastShown + 1;
    }
    // This return is needed: with t equal to k, the erase below would remove the column just
    // inserted and leave the empty slot.
    if (t == k)
        return;
    auto col = std::move(m_columns[static_cast<size_t>(k)]);
    m_columns.insert(m_columns.begin() + t, std::move(col));
    // The insertion shifts the emptied slot by one when it lies behind t. Moving D in A B C D with
    // k = 3 and t = 1 gives A D B C and an empty slot at 4, which is k + 1. The slot must go
    // before any lookup, since those dereference each entry.
    m_columns.erase(m_columns.begin() + (t < k ? k + 1 : k));
}

}  // namespace tickora
