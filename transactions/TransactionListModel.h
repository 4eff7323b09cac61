// The table behind the transactions list: one row per listed transaction (its item data is
// the record, owned by the document), one column per shown profile column, whose sub-item is
// the column id. Cell texts are made from the record when a cell is painted, never stored.
#pragma once

#include "model/DisplayFormat.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace tickora {

class CTransaction;

class CTransactionListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        int nId = 0;  // TRANSCOL_DATE ..
        QString title;
        int nAlign = 0;  // 0 left, 1 right
    };

    explicit CTransactionListModel(QObject* parent = nullptr);

    void SetFormatSource(std::function<CDisplayFormat()> source) { m_format = std::move(source); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // ---- rows ----
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const std::vector<CTransaction*>& Rows() const { return m_rows; }
    CTransaction* RowTransaction(int nRow) const;
    int FindRow(const CTransaction* p) const;  // -1 when not listed
    // Every row at once (one reset).
    void SetRows(std::vector<CTransaction*> rows);
    int AppendRow(CTransaction* p);
    void RemoveRow(int nRow);
    void RefreshRow(int nRow);
    // The same rows in a new order (order[i] = the old row that comes i-th); selections and
    // the current row follow their records.
    void Reorder(const std::vector<std::uint32_t>& order);

    // ---- columns ----
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    const Column& GetColumn(int nCol) const { return m_columns[nCol]; }
    int ColumnOfId(int nId) const;  // -1 when not shown
    void InsertColumn(int nPos, Column column);
    void RemoveColumn(int nPos);

private:
    std::function<CDisplayFormat()> m_format;
    std::vector<CTransaction*> m_rows;
    std::vector<Column> m_columns;
    mutable std::unordered_map<const CTransaction*, int> m_rowIndex;
    mutable bool m_indexValid = false;
};

}  // namespace tickora
