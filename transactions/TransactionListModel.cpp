/*
 * Serves a table of transactions to Qt views from two vectors, the row pointers and the columns.
 * Cell and header values are worked out on each request, while the methods that change a vector
 * announce it with Qt's matching signals or begin and end calls, so that views keep up. FindRow
 * uses a pointer-to-row map built on demand; m_indexValid tells whether it still matches m_rows,
 * and code that moves rows must clear it. Removing a row does not delete its transaction.
 */
#include "transactions/TransactionListModel.h"

#include "model/Transaction.h"
#include "platform/Codec.h"
#include "views/ListViewEx.h"

#include <algorithm>

namespace tickora {

CTransactionListModel::CTransactionListModel(QObject* parent) : QAbstractTableModel(parent) {}

int CTransactionListModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : RowCount();
}

int CTransactionListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount();
}

QVariant CTransactionListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= RowCount() || index.column() >= ColumnCount())
        return {};
    const CTransaction* t = m_rows[static_cast<size_t>(index.row())];
    const Column& col = m_columns[static_cast<size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole: {
        // A null row pointer is allowed and shows as blank cells.
        if (!t)
            return QString();
        std::string text;
        t->GetColumnText(col.nId, text, m_format ? m_format() : CDisplayFormat{});
        return FromAnsi(text);
    }
    case Qt::TextAlignmentRole:
        return int((col.nAlign == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case ListItemDataRole:
        // The pointer travels as an integer, so a reader must take it out as quintptr and cast it
        // back; a null row gives 0.
        return QVariant::fromValue(reinterpret_cast<quintptr>(t));
    default:
        return {};
    }
}

QVariant CTransactionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount())
        return {};
    const Column& col = m_columns[static_cast<size_t>(section)];
    switch (role) {
    case Qt::DisplayRole:
        return col.title;
    case Qt::TextAlignmentRole:
        return int((col.nAlign == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case ListSubItemRole:
        return col.nId;
    default:
        return {};
    }
}

Qt::ItemFlags CTransactionListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

CTransaction* CTransactionListModel::RowTransaction(int nRow) const
{
    return nRow >= 0 && nRow < RowCount() ? m_rows[static_cast<size_t>(nRow)] : nullptr;
}

// Rebuilds the map on the first lookup after rows have moved, so a run of removals costs one
// rebuild and not one each. Returns -1 for a transaction that is not listed.
int CTransactionListModel::FindRow(const CTransaction* p) const
{
    if (!m_indexValid) {
        m_rowIndex.clear();
        m_rowIndex.reserve(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i)
            m_rowIndex.emplace(m_rows[i], static_cast<int>(i));
        m_indexValid = true;
    }
    const auto it = m_rowIndex.find(p);
    return it == m_rowIndex.end() ? -1 : it->second;
}

// A model reset makes views drop their selection and persistent indexes; Reorder carries them over
// instead.
void CTransactionListModel::SetRows(std::vector<CTransaction*> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_indexValid = false;
    endResetModel();
}

int CTransactionListModel::AppendRow(CTransaction* p)
{
    const int row = RowCount();
    beginInsertRows({}, row, row);
    m_rows.push_back(p);
    // Appending leaves the other rows' numbers alone, so a valid map just gains an entry. An
    // invalid one waits for FindRow.
    if (m_indexValid)
        m_rowIndex.emplace(p, row);
    endInsertRows();
    return row;
}

void CTransactionListModel::RemoveRow(int nRow)
{
    if (nRow < 0 || nRow >= RowCount())
        return;
    beginRemoveRows({}, nRow, nRow);
    m_rows.erase(m_rows.begin() + nRow);
    m_indexValid = false;
    endRemoveRows();
}

void CTransactionListModel::RefreshRow(int nRow)
{
    // Without columns the last index would be in column -1, so nothing is emitted.
    if (nRow >= 0 && nRow < RowCount() && ColumnCount() > 0)
        emit dataChanged(index(nRow, 0), index(nRow, ColumnCount() - 1));
}

// order[i] is the old row that moves to row i, and order must name each old row once. Rows A, B, C
// with order 2, 0, 1 become C, A, B, and newRowOf holds 1, 2, 0.
void CTransactionListModel::Reorder(const std::vector<std::uint32_t>& order)
{
    if (order.size() != m_rows.size())
        return;
    bool moved = false;
    for (size_t i = 0; i < order.size() && !moved; ++i)
        moved = order[i] != i;
    if (!moved)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(order.size());
    std::vector<CTransaction*> rows(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        newRowOf[order[i]] = static_cast<int>(i);
        rows[i] = m_rows[order[i]];
    }
    m_rows = std::move(rows);
    m_indexValid = false;
    // Taken after layoutAboutToBeChanged, since views may create persistent indexes in answer to
    // it. These still hold old row numbers; newRowOf translates them, so selection and current
    // cell stay with their transactions.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& idx : before)
        after.push_back(index(newRowOf[static_cast<size_t>(idx.row())], idx.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int CTransactionListModel::ColumnOfId(int nId) const
{
    for (int i = 0; i < ColumnCount(); ++i) {
        if (m_columns[static_cast<size_t>(i)].nId == nId)
            return i;
    }
    return -1;
}

void CTransactionListModel::InsertColumn(int nPos, Column column)
{
    // With four columns, position 9 becomes 4, which appends, and -1 becomes 0.
    nPos = std::clamp(nPos, 0, ColumnCount());
    beginInsertColumns({}, nPos, nPos);
    m_columns.insert(m_columns.begin() + nPos, std::move(column));
    endInsertColumns();
}

void CTransactionListModel::RemoveColumn(int nPos)
{
    // Tested before beginRemoveColumns, because Qt needs each begin call to be followed by its end
    // call.
    if (nPos < 0 || nPos >= ColumnCount())
        return;
    beginRemoveColumns({}, nPos, nPos);
    m_columns.erase(m_columns.begin() + nPos);
    endRemoveColumns();
}

}  // namespace tickora
