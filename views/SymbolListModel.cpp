/*
 * Presents a vector of record pointers, with a null pointer standing for the TOTAL row, as a Qt
 * table whose texts and icons are computed on request. Row edits keep three things in step:
 * m_rows, the notifications Qt expects around a change, and the lazy pointer-to-row map behind
 * FindRow. Outside a batch an edit announces itself at once; inside one, StructureChanging opens a
 * single model reset and CellsChanged only sets a flag. The outermost EndBatch then closes the
 * reset or sends one repaint, so BeginBatch and EndBatch must be paired.
 */
#include "views/SymbolListModel.h"

#include "model/FieldIds.h"
#include "model/StockInfo.h"
#include "platform/Codec.h"
#include "views/ListViewEx.h"

#include <algorithm>

namespace tickora {

// The first matching state wins, so a pending request hides an error and an alert hides the price
// direction. The overlay is chosen separately and is dropped on an error: with m_bError set,
// m_dChange -2 and m_nTick -1 the row shows ROWIMG_FAILED without an overlay, while a pending row
// without an error and with m_nTick 1 shows ROWIMG_BUSY with OVERLAY_TICKUP.
CRowIcon RowIconFor(const CStockInfo& stock)
{
    CRowIcon icon;
    if (stock.m_bRequestPending)
        icon.nImage = ROWIMG_BUSY;
    else if (stock.m_bError)
        icon.nImage = ROWIMG_FAILED;
    else if (stock.IsCash())
        icon.nImage = ROWIMG_CASH;
    else if (stock.m_bAlert)
        icon.nImage = ROWIMG_ALERT;
    else if (stock.m_dChange < 0)
        icon.nImage = ROWIMG_DOWN;
    else if (stock.m_dChange > 0)
        icon.nImage = ROWIMG_UP;
    if (!stock.m_bError)
        icon.nOverlay = stock.m_nTick > 0 ? OVERLAY_TICKUP
                                          : (stock.m_nTick < 0 ? OVERLAY_TICKDOWN : OVERLAY_NONE);
    return icon;
}

CSymbolListModel::CSymbolListModel(const CStateIcons* pIcons, QObject* parent)
    : QAbstractTableModel(parent), m_pIcons(pIcons)
{}

int CSymbolListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RowCount();
}

int CSymbolListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount();
}

QVariant CSymbolListModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    const int col = index.column();
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColumnCount())
        return {};
    // Null here means the TOTAL row, so each role that reads the record has to test for it first.
    const CStockInfo* stock = m_rows[row];
    switch (role) {
    case Qt::DisplayRole: {
        if (!stock) {
            // Column 0 of the TOTAL row reads "TOTAL" whatever field it carries.
            const int field = col == 0 ? FIELD_SYMBOL : m_columns[col].nSubItem;
            return FromAnsi(m_totals.GetText(field, Format()));
        }
        if (col == 0)
            return FromAnsi(stock->m_strSymbol);
        return FromAnsi(stock->GetFieldText(m_columns[col].nSubItem, false, Format()));
    }
    case Qt::DecorationRole: {
        if (col != 0 || !m_pIcons)
            return {};
        if (!stock) {
            const int dir = m_totals.Direction();
            return m_pIcons->Image(dir < 0 ? ROWIMG_DOWN : (dir > 0 ? ROWIMG_UP : ROWIMG_NOCHANGE));
        }
        const CRowIcon icon = RowIconFor(*stock);
        return m_pIcons->Get(icon.nImage, icon.nOverlay);
    }
    case Qt::TextAlignmentRole:
        return int((m_columns[col].nAlign == 1 ? Qt::AlignRight : Qt::AlignLeft) |
                   Qt::AlignVCenter);
    case ListItemDataRole:
        return QVariant::fromValue(reinterpret_cast<quintptr>(stock));
    default:
        return {};
    }
}

QVariant CSymbolListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount())
        return {};
    const Column& c = m_columns[section];
    switch (role) {
    case Qt::DisplayRole:
        return c.title;
    case Qt::TextAlignmentRole:
        return int((c.nAlign == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case ListSubItemRole:
        return c.nSubItem;
    default:
        return {};
    }
}

Qt::ItemFlags CSymbolListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

CStockInfo* CSymbolListModel::RowSymbol(int nRow) const
{
    return nRow >= 0 && nRow < RowCount() ? m_rows[nRow] : nullptr;
}

// Rebuilds the map only when an earlier edit has invalidated it, so a run of lookups costs one
// pass over the rows. emplace keeps an existing key, so a rebuild maps a pointer listed twice to
// its first row.
int CSymbolListModel::FindRow(const CStockInfo* pStock) const
{
    if (!m_indexValid) {
        m_rowIndex.clear();
        m_rowIndex.reserve(m_rows.size());
        for (int i = 0; i < RowCount(); ++i)
            m_rowIndex.emplace(m_rows[i], i);
        m_indexValid = true;
    }
    const auto it = m_rowIndex.find(pStock);
    return it == m_rowIndex.end() ? -1 : it->second;
}

// Opens the batch's reset on the first structural change and does nothing on later ones. Call it
// only inside a batch and before m_rows changes; EndBatch sends the matching endResetModel.
void CSymbolListModel::StructureChanging()
{
    if (!m_batchReset) {
        beginResetModel();
        m_batchReset = true;
    }
}

int CSymbolListModel::AppendRow(CStockInfo* pStock)
{
    const int row = RowCount();
    if (InBatch())
        StructureChanging();
    else
        beginInsertRows({}, row, row);
    m_rows.push_back(pStock);
    // Appending moves no other row, so a valid map needs just the new entry; an invalid one is
    // left for FindRow to rebuild.
    if (m_indexValid)
        m_rowIndex.emplace(pStock, row);
    if (!InBatch())
        endInsertRows();
    return row;
}

int CSymbolListModel::RemoveRows(const std::unordered_set<const CStockInfo*>& symbols)
{
    const auto first = std::remove_if(m_rows.begin(), m_rows.end(), [&](const CStockInfo* p) {
        // The null test keeps the TOTAL row even if the set contains a null pointer.
        return p && symbols.count(p) != 0;
    });
    const int n = static_cast<int>(m_rows.end() - first);
    if (n == 0)
        return 0;
    // A local batch gives one reset for all removed rows. Within a caller's batch it merely nests,
    // and the reset stays open until the outer EndBatch.
    BeginBatch();
    StructureChanging();
    m_rows.erase(first, m_rows.end());
    InvalidateIndex();
    EndBatch();
    return n;
}

void CSymbolListModel::RemoveRow(int nRow)
{
    if (nRow < 0 || nRow >= RowCount())
        return;
    if (InBatch())
        StructureChanging();
    else
        beginRemoveRows({}, nRow, nRow);
    // Removing the last row shifts nothing, so its entry can be erased alone; removing an earlier
    // row changes the numbers of all rows after it. This must precede the erase from m_rows, which
    // still supplies the key.
    if (nRow == RowCount() - 1 && m_indexValid)
        m_rowIndex.erase(m_rows[nRow]);
    else
        InvalidateIndex();
    m_rows.erase(m_rows.begin() + nRow);
    if (!InBatch())
        endRemoveRows();
}

void CSymbolListModel::RemoveAllRows()
{
    if (m_rows.empty())
        return;
    if (InBatch())
        StructureChanging();
    else
        beginResetModel();
    m_rows.clear();
    m_rowIndex.clear();
    // An empty map is a correct index of an empty list, so later appends can extend it without a
    // rebuild.
    m_indexValid = true;
    if (!InBatch())
        endResetModel();
}

// newOrder must hold each old row index exactly once; only its size is checked here. With rows A,
// B, C and newOrder {2, 0, 1} the result is C, A, B, and whereNow becomes {1, 2, 0}: A went to row
// 1, B to row 2 and C to row 0.
void CSymbolListModel::Reorder(const std::vector<int>& newOrder)
{
    if (newOrder.size() != m_rows.size())
        return;
    if (InBatch()) {
        // A reset follows anyway; nothing persistent to carry over.
        StructureChanging();
        std::vector<CStockInfo*> rows(m_rows.size());
        for (size_t i = 0; i < newOrder.size(); ++i)
            rows[i] = m_rows[newOrder[i]];
        m_rows.swap(rows);
        InvalidateIndex();
        return;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> whereNow(m_rows.size());
    std::vector<CStockInfo*> rows(m_rows.size());
    for (size_t i = 0; i < newOrder.size(); ++i) {
        rows[i] = m_rows[newOrder[i]];
        whereNow[newOrder[i]] = static_cast<int>(i);
    }
    m_rows.swap(rows);
    InvalidateIndex();
    // Read after layoutAboutToBeChanged, since views may create persistent indexes in response to
    // that signal. These still carry old row numbers, which whereNow translates; without this step
    // selections would stay on the row position instead of following the record.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& idx : from)
        to.append(index(whereNow[idx.row()], idx.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CSymbolListModel::CellsChanged(int nFirstRow, int nLastRow, int nFirstCol, int nLastCol)
{
    // Drops empty ranges, such as the 0 to -1 that RefreshAll passes when there are no rows or no
    // columns.
    if (nFirstRow > nLastRow || nFirstCol > nLastCol)
        return;
    if (InBatch()) {
        // The range is forgotten: the end of the batch repaints all cells, or resets the model,
        // which covers them too.
        m_batchData = true;
        return;
    }
    emit dataChanged(index(nFirstRow, nFirstCol), index(nLastRow, nLastCol));
}

void CSymbolListModel::RefreshRow(int nRow)
{
    if (nRow >= 0 && nRow < RowCount())
        CellsChanged(nRow, nRow, 0, ColumnCount() - 1);
}

void CSymbolListModel::RefreshField(int nRow, int nFieldId)
{
    const int col = ColumnOfField(nFieldId);
    if (col >= 0 && nRow >= 0 && nRow < RowCount())
        CellsChanged(nRow, nRow, col, col);
}

void CSymbolListModel::RefreshAll()
{
    CellsChanged(0, RowCount() - 1, 0, ColumnCount() - 1);
}

int CSymbolListModel::ColumnOfField(int nFieldId) const
{
    for (int i = 0; i < ColumnCount(); ++i) {
        if (m_columns[i].nSubItem == nFieldId)
            return i;
    }
    return -1;
}

void CSymbolListModel::InsertColumn(int nPos, Column column)
{
    // Out-of-range positions are moved to the nearest end: with 3 columns, -1 inserts at 0 and 9
    // appends at 3.
    nPos = std::clamp(nPos, 0, ColumnCount());
    beginInsertColumns({}, nPos, nPos);
    m_columns.insert(m_columns.begin() + nPos, std::move(column));
    endInsertColumns();
}

void CSymbolListModel::RemoveColumn(int nPos)
{
    if (nPos < 0 || nPos >= ColumnCount())
        return;
    beginRemoveColumns({}, nPos, nPos);
    m_columns.erase(m_columns.begin() + nPos);
    endRemoveColumns();
}

void CSymbolListModel::SetTotals(const CPortfolioTotals& totals)
{
    m_totals = totals;
    // The TOTAL row is the one stored as null. Without such a row the totals are still kept, and
    // nothing is repainted.
    const int row = FindRow(nullptr);
    if (row >= 0)
        RefreshRow(row);
}

void CSymbolListModel::BeginBatch()
{
    ++m_batchDepth;
}

void CSymbolListModel::EndBatch()
{
    // Only the call that brings the depth from 1 to 0 goes on; a surplus call at depth 0 is
    // ignored.
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    // A reset makes views read everything again, so pending cell changes need no signal of their
    // own. The flags are cleared before signalling, so a slot that starts a new batch finds clean
    // state.
    if (m_batchReset) {
        m_batchReset = false;
        m_batchData = false;
        endResetModel();
    } else if (m_batchData) {
        m_batchData = false;
        RefreshAll();
    }
}

}  // namespace tickora
