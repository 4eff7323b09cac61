// The table behind the symbol list: one row per listed symbol (its item data is the record,
// owned by the document) and at most one TOTAL row without a record; one column per shown
// profile column, whose sub-item is the field id it shows.
//
// Cell texts are not stored: a symbol row's text comes from CStockInfo::GetFieldText when the
// cell is painted, so a row is always as fresh as its record and a rebuild formats nothing.
// The TOTAL row's texts come from the CPortfolioTotals the view hands over.
#pragma once

#include "model/DisplayFormat.h"
#include "model/PortfolioTotals.h"
#include "views/StateIcons.h"

#include <QAbstractTableModel>

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tickora {

class CStockInfo;

// The image and overlay a symbol's row shows, by its request, error, cash, alert and change
// state.
struct CRowIcon {
    int nImage = ROWIMG_NOCHANGE;
    int nOverlay = OVERLAY_NONE;
    bool operator==(const CRowIcon&) const = default;
};
CRowIcon RowIconFor(const CStockInfo& stock);

class CSymbolListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        int nSubItem = 0;  // the field id
        QString title;
        int nAlign = 0;  // 0 left, 1 right
    };

    explicit CSymbolListModel(const CStateIcons* pIcons, QObject* parent = nullptr);

    // The display values cells are formatted with, asked for at each paint.
    void SetFormatSource(std::function<CDisplayFormat()> source) { m_format = std::move(source); }
    CDisplayFormat Format() const { return m_format ? m_format() : CDisplayFormat{}; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // ---- rows ----
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    // The row's record; null for the TOTAL row.
    CStockInfo* RowSymbol(int nRow) const;
    // Every row's item data; null for the TOTAL row.
    const std::vector<CStockInfo*>& Rows() const { return m_rows; }
    // The row of a record; null finds the TOTAL row; -1 when none.
    int FindRow(const CStockInfo* pStock) const;
    int AppendRow(CStockInfo* pStock);
    void RemoveRow(int nRow);
    // Removes the rows of every listed symbol in one pass (one reset); returns how many went.
    int RemoveRows(const std::unordered_set<const CStockInfo*>& symbols);
    void RemoveAllRows();
    // Reorders the rows to the given permutation of the current ones (newRows[i] = old row
    // index). Selections and the current row follow their records.
    void Reorder(const std::vector<int>& newOrder);

    // Cells of one row to repaint: all columns, or the column showing one field.
    void RefreshRow(int nRow);
    void RefreshField(int nRow, int nFieldId);
    void RefreshAll();

    // ---- columns ----
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    const Column& GetColumn(int nCol) const { return m_columns[nCol]; }
    int ColumnOfField(int nFieldId) const;  // -1 when not shown
    void InsertColumn(int nPos, Column column);
    void RemoveColumn(int nPos);

    // ---- the TOTAL row ----
    void SetTotals(const CPortfolioTotals& totals);
    const CPortfolioTotals& Totals() const { return m_totals; }
    std::string TotalsText(int nFieldId) const { return m_totals.GetText(nFieldId, Format()); }

    // ---- batches: structural changes inside one become a single reset, cell changes a
    //      single repaint, so a rebuild of thousands of rows costs one view layout ----
    void BeginBatch();
    void EndBatch();
    bool InBatch() const { return m_batchDepth > 0; }

private:
    void StructureChanging();
    void InvalidateIndex() { m_indexValid = false; }
    void CellsChanged(int nFirstRow, int nLastRow, int nFirstCol, int nLastCol);

    const CStateIcons* m_pIcons;
    std::function<CDisplayFormat()> m_format;
    std::vector<CStockInfo*> m_rows;
    std::vector<Column> m_columns;
    CPortfolioTotals m_totals;

    mutable std::unordered_map<const CStockInfo*, int> m_rowIndex;
    mutable bool m_indexValid = true;

    int m_batchDepth = 0;
    bool m_batchReset = false;
    bool m_batchData = false;
};

}  // namespace tickora
