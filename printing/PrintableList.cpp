/*
 * Answers every question from the item model at the moment of the call and keeps no copy, so the
 * model must outlive this object.
 */
#include "printing/PrintableList.h"

#include <QAbstractItemModel>

namespace tickora {

int CItemModelPrintSource::PrintColumnCount() const
{
    return m_model.columnCount();
}

QString CItemModelPrintSource::PrintColumnTitle(int nCol) const
{
    return m_model.headerData(nCol, Qt::Horizontal, Qt::DisplayRole).toString();
}

int CItemModelPrintSource::PrintColumnAlign(int nCol) const
{
    // The header's own alignment wins. Without one, the cell in row 0 speaks for the whole column,
    // and an empty model falls back to left.
    QVariant a = m_model.headerData(nCol, Qt::Horizontal, Qt::TextAlignmentRole);
    if (!a.isValid() && m_model.rowCount() > 0)
        a = m_model.index(0, nCol).data(Qt::TextAlignmentRole);
    if (!a.isValid())
        return PRINT_ALIGN_LEFT;
    // Drops the vertical flags first: AlignRight with AlignVCenter is 0x82, and the mask leaves
    // 0x02, which is AlignRight.
    const int h = a.toInt() & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignRight)
        return PRINT_ALIGN_RIGHT;
    if (h & Qt::AlignHCenter)
        return PRINT_ALIGN_CENTER;
    return PRINT_ALIGN_LEFT;
}

int CItemModelPrintSource::PrintRowCount() const
{
    return m_model.rowCount();
}

QString CItemModelPrintSource::PrintCellText(int nRow, int nCol) const
{
    return m_model.index(nRow, nCol).data(Qt::DisplayRole).toString();
}

}  // namespace tickora
