// What a printed list is made of: column titles and alignments, rows of cell texts, exactly
// as the list shows them. CItemModelPrintSource reads them from a list's item model.
#pragma once

#include "model/ListPrintLayout.h"

#include <QString>

class QAbstractItemModel;

namespace tickora {

class IPrintableList {
public:
    virtual ~IPrintableList() = default;
    virtual int PrintColumnCount() const = 0;
    virtual QString PrintColumnTitle(int nCol) const = 0;
    // PRINT_ALIGN_LEFT, PRINT_ALIGN_RIGHT or PRINT_ALIGN_CENTER.
    virtual int PrintColumnAlign(int nCol) const = 0;
    virtual int PrintRowCount() const = 0;
    virtual QString PrintCellText(int nRow, int nCol) const = 0;
};

// A list's table model as a printed list: the horizontal header's texts as titles, each
// column's alignment from its cells (Qt::TextAlignmentRole), the display texts as cells.
class CItemModelPrintSource : public IPrintableList {
public:
    explicit CItemModelPrintSource(const QAbstractItemModel& model) : m_model(model) {}

    int PrintColumnCount() const override;
    QString PrintColumnTitle(int nCol) const override;
    int PrintColumnAlign(int nCol) const override;
    int PrintRowCount() const override;
    QString PrintCellText(int nRow, int nCol) const override;

private:
    const QAbstractItemModel& m_model;
};

}  // namespace tickora
