/*
 * Turns a Qt tree view into a flat report list with its own cell painting, grid lines, tips for
 * cut texts, in-place editing and print commands. The delegate shortens cell text through
 * MakeShortString, and IsCellCut repeats that call with the same offsets to decide whether the tip
 * has something to show. At most one editor is tracked, in m_editor; EditSubLabel does its
 * scrolling before it creates the editor, because scrollContentsBy ends an open edit, and the
 * outcome leaves through subLabelEditEnded. The selection colour depends on the focus, so focus
 * changes repaint the viewport.
 */
#include "views/ListViewEx.h"

#include "printing/ListPrintService.h"
#include "res/CommandIds.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace tickora {

namespace {

// Column 0 text: shortened against the label width with offset 4, drawn 2 pixels in.
constexpr int kLabelOffset = 4;
// Each offset is the margin counted on both sides: 2 + 2 = 4 here, 6 + 6 = 12 for the other
// columns. Change the two together, or text is cut too early or too late for the space it is drawn
// in.
constexpr int kLabelMargin = 2;
// Other columns: offset 12, drawn 6 pixels in.
constexpr int kCellOffset = 12;
constexpr int kCellMargin = 6;
constexpr int kMinEditorWidth = 50;
constexpr int kIconGap = 2;

// The image half covered by the colour where it is not transparent, as a selected row shows it.
QPixmap BlendWithHighlight(const QPixmap& image, const QColor& highlight)
{
    QPixmap out = image;
    QPainter p(&out);
    // SourceAtop keeps the image's own alpha, so the fill tints opaque pixels and leaves
    // transparent ones transparent. Painting on the copy detaches it, and the caller's pixmap
    // stays unchanged.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    QColor half = highlight;
    half.setAlpha(128);
    p.fillRect(out.rect(), half);
    return out;
}

}  // namespace

CListViewExDelegate::CListViewExDelegate(CListViewEx* view)
    : QStyledItemDelegate(view), m_view(view)
{}

void CListViewExDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    // An open cell editor takes the focus away from the list. Counting its focus as the list's
    // keeps the selected row highlighted during an edit even when m_bShowSelAlways is off.
    const bool focused = m_view->hasFocus() || (m_view->m_editor && m_view->m_editor->hasFocus());
    bool selected =
        (option.state & QStyle::State_Selected) && (focused || m_view->m_bShowSelAlways);
    const int col = index.column();
    if (!m_view->m_bFullRowSel && col != 0)
        selected = false;

    const QPalette& pal = option.palette;
    QRect cell = option.rect;
    painter->save();

    // The icon column is never filled with the highlight; a selected row's image is blended
    // half with the highlight colour instead.
    const int iconArea = m_view->IconAreaWidth();
    // With 16-pixel images the icon area is 18 pixels wide and the image starts 1 pixel in. Moving
    // the cell's left edge past it afterwards keeps the highlight, the text and the width used for
    // shortening out of the icon area.
    if (col == 0 && iconArea > 0) {
        painter->fillRect(QRect(cell.left(), cell.top(), iconArea, cell.height()), pal.base());
        const QVariant deco = index.data(Qt::DecorationRole);
        if (deco.isValid()) {
            QPixmap pm = deco.value<QPixmap>();
            if (!pm.isNull()) {
                if (selected)
                    pm = BlendWithHighlight(pm, pal.color(QPalette::Highlight));
                const int size = m_view->m_cxSmallImage;
                const int y = cell.top() + (cell.height() - size) / 2;
                painter->drawPixmap(QRect(cell.left() + 1, y, size, size), pm);
            }
        }
        cell.setLeft(cell.left() + iconArea);
    }

    painter->fillRect(cell, selected ? pal.highlight() : pal.base());
    painter->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    painter->setFont(option.font);

    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        const QFontMetrics& fm = option.fontMetrics;
        const int offset = col == 0 ? kLabelOffset : kCellOffset;
        const int margin = col == 0 ? kLabelMargin : kCellMargin;
        // The width passed for column 0 no longer includes the icon area. In another column 100
        // pixels wide, a text of up to 88 pixels is drawn whole.
        const QString shown = CListViewEx::MakeShortString(fm, text, cell.width(), offset);
        Qt::Alignment align = Qt::AlignLeft;
        // A shortened text is left-aligned so its head stays readable.
        if (col != 0 && shown.size() == text.size()) {
            const QVariant a = index.data(Qt::TextAlignmentRole);
            if (a.isValid())
                align = Qt::Alignment(a.toInt()) & Qt::AlignHorizontal_Mask;
        }
        painter->drawText(cell.adjusted(margin, 0, -margin, 0),
                          int(align | Qt::AlignVCenter | Qt::TextSingleLine), shown);
    }
    painter->restore();
}

CListViewEx::CListViewEx(QWidget* parent)
    : QTreeView(parent),
      m_tips(this, [this](int row, int col, const QRect& cell, QString* text, int* xOffset) {
          // The tip helper calls back here to learn whether a cell is cut, which text to show and
          // how far in it starts.
          return IsCellCut(row, col, cell, text, xOffset);
      })
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    // The list draws its own focus rectangle over the highlighted part of the row.
    setAllColumnsShowFocus(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setTextElideMode(Qt::ElideNone);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking, Qt delivers mouse moves only while a button is down, and the tip could not
    // follow a hovering pointer.
    setMouseTracking(true);
    setItemDelegate(new CListViewExDelegate(this));
    // A stretched last section would take its width from the viewport instead of the width set for
    // the column.
    header()->setStretchLastSection(false);
    constexpr double kStoredDigitWidth = 6.0;
    // The average digit width of the list's font sets the scale between stored and shown widths. A
    // 9-pixel digit gives 9 / 6 = 1.5, so a stored 80 is shown as 120; a 5-pixel digit would give
    // 0.83 and is raised to 1.0, so columns are not shown narrower than stored.
    const double digit = fontMetrics().horizontalAdvance(QStringLiteral("0123456789")) / 10.0;
    m_dColumnScale = std::clamp(digit / kStoredDigitWidth, 1.0, 4.0);
}

int CListViewEx::DisplayWidth(int nStoredWidth) const
{
    // As the scale is at least 1, a stored width survives the trip to the screen and back: at 1.5,
    // 81 becomes 122, and StoredWidth(122) gives 81 again. The opposite trip can shift by a pixel,
    // as 121 comes back as 122. Zero and negative widths become 0 both ways.
    return nStoredWidth > 0 ? static_cast<int>(std::lround(nStoredWidth * m_dColumnScale)) : 0;
}

int CListViewEx::StoredWidth(int nDisplayWidth) const
{
    return nDisplayWidth > 0 ? static_cast<int>(std::lround(nDisplayWidth / m_dColumnScale)) : 0;
}

std::vector<int> CListViewEx::GetSelectedRows() const
{
    std::vector<int> rows;
    if (!selectionModel())
        return rows;
    // Selection ranges come in no promised order, and several can cover different columns of one
    // row, so the rows are sorted and duplicates dropped.
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.push_back(r);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void CListViewEx::BuildSortMenu(QMenu* /*pPopup*/,
                                const std::function<QAction*(unsigned)>& /*actionFor*/)
{}

// Returns true when the command belongs to the list, even if nothing could be done: properties
// without a handler, or printing without a service or rows. False lets the caller try elsewhere.
bool CListViewEx::OnListCommand(unsigned id)
{
    if (id == ID_VIEW_PROPERTIES) {
        if (m_viewProperties)
            m_viewProperties(*this);
        return true;
    }
    if (id != ID_FILE_PRINT && id != ID_FILE_PRINT_PREVIEW && id != ID_FILE_PRINT_DIRECT)
        return false;
    if (!m_pPrint || !model() || model()->rowCount() == 0)
        return true;
    // The print source lives on the stack and refers to the current model, so it is valid only
    // during the Preview or Print call.
    const CItemModelPrintSource source(*model());
    if (id == ID_FILE_PRINT_PREVIEW)
        m_pPrint->Preview(source);
    else
        m_pPrint->Print(source);
    return true;
}

// Tests the same conditions as OnListCommand, so a command is enabled only when running it would
// do something. Keep the two in step.
bool CListViewEx::OnUpdateListCommand(CCmdUI& ui) const
{
    if (ui.id == ID_VIEW_PROPERTIES) {
        ui.Enable(static_cast<bool>(m_viewProperties));
        return true;
    }
    if (ui.id != ID_FILE_PRINT && ui.id != ID_FILE_PRINT_PREVIEW && ui.id != ID_FILE_PRINT_DIRECT)
        return false;
    ui.Enable(m_pPrint && model() && model()->rowCount() > 0);
    return true;
}

CListViewEx::~CListViewEx()
{
    // The editor would report its end into a half-destroyed view when the viewport deletes it.
    if (m_editor) {
        m_editor->disconnect(this);
        delete m_editor.data();
    }
}

// Returns whether the setting changed, not its previous value.
bool CListViewEx::SetFullRowSel(bool bFullRow)
{
    const bool changed = bFullRow != m_bFullRowSel;
    m_bFullRowSel = bFullRow;
    if (changed)
        viewport()->update();
    return changed;
}

void CListViewEx::SetGridLines(bool bOn, bool bSolid)
{
    m_bGridLines = bOn;
    m_bSolidGrid = bSolid;
    viewport()->update();
}

void CListViewEx::ApplyGridSetting(int nViewGrid)
{
    // 0 turns the grid off, 1 gives dotted lines (1 - 1 is 0, so not solid), and any other value,
    // such as 2, gives solid ones.
    SetGridLines(nViewGrid != 0, nViewGrid != 0 && nViewGrid - 1 != 0);
}

void CListViewEx::SetShowSelAlways(bool bOn)
{
    m_bShowSelAlways = bOn;
    viewport()->update();
}

void CListViewEx::SetSmallImageWidth(int cx)
{
    m_cxSmallImage = std::max(cx, 0);
    viewport()->update();
}

int CListViewEx::IconAreaWidth() const
{
    // Without images the gap goes too, so column 0 text starts at the cell's edge plus its margin.
    return m_cxSmallImage > 0 ? m_cxSmallImage + kIconGap : 0;
}

int CListViewEx::RowCount() const
{
    return model() ? model()->rowCount() : 0;
}

void* CListViewEx::ItemData(int nRow) const
{
    if (!model() || nRow < 0 || nRow >= model()->rowCount())
        return nullptr;
    // The model carries the row's pointer as an integer under ListItemDataRole. A row without that
    // data yields 0, so null means either a bad row or no data.
    return reinterpret_cast<void*>(
        model()->index(nRow, 0).data(ListItemDataRole).value<quintptr>());
}

int CListViewEx::SubItemAt(int nCol) const
{
    if (!model())
        return 0;
    const QVariant v = model()->headerData(nCol, Qt::Horizontal, ListSubItemRole);
    return v.isValid() ? v.toInt() : 0;
}

QString CListViewEx::CellText(int nRow, int nCol) const
{
    if (!model())
        return {};
    return model()->index(nRow, nCol).data(Qt::DisplayRole).toString();
}

int CListViewEx::CountPerPage() const
{
    // The first row stands for all, as row heights are uniform; an empty list falls back on the
    // font height plus 4. Only whole rows count: 205 pixels with 20-pixel rows give 10. The result
    // is at least 1.
    int h = 0;
    if (model() && model()->rowCount() > 0)
        h = rowHeight(model()->index(0, 0));
    if (h <= 0)
        h = fontMetrics().height() + 4;
    return std::max(1, viewport()->height() / h);
}

QString CListViewEx::MakeShortString(const QFontMetrics& fm, const QString& text, int nColumnWidth,
                                     int nOffset)
{
    // With a width of 60 and an offset of 12, a text of up to 48 pixels stays whole. If the dots
    // take 9 pixels, a longer one is cut until its head fits in 39. In a very narrow column one
    // character and the dots remain, even if they do not fit.
    if (text.isEmpty() || fm.horizontalAdvance(text) + nOffset <= nColumnWidth)
        return text;
    static const QString kDots = QStringLiteral("...");
    const int dots = fm.horizontalAdvance(kDots);
    int len = int(text.size());
    // Cut from the end, one character at a time, keeping at least one.
    while (len > 1 && fm.horizontalAdvance(text.left(len)) + dots + nOffset > nColumnWidth)
        --len;
    return text.left(len) + kDots;
}

// Returns -1 with column 0 when the point is on no cell; pCol may be null.
int CListViewEx::HitTestEx(const QPoint& pt, int* pCol) const
{
    if (pCol)
        *pCol = 0;
    const QModelIndex idx = indexAt(pt);
    if (!idx.isValid())
        return -1;
    if (pCol)
        *pCol = idx.column();
    return idx.row();
}

int CListViewEx::CellRectFromPoint(const QPoint& pt, QRect* pCellRect, int* pCol) const
{
    if (pCol)
        *pCol = 0;
    if (!header() || header()->count() == 0)
        return -1;
    return ListCellRectFromPoint(*this, pt, pCellRect, pCol);
}

int CListViewEx::ColumnLeft(int nCol) const
{
    return columnViewportPosition(nCol);
}

CInPlaceEdit* CListViewEx::EditSubLabel(int nItem, int nCol)
{
    if (!model() || nItem < 0 || nItem >= model()->rowCount())
        return nullptr;
    if (nCol < 0 || nCol >= header()->count())
        return nullptr;
    // An edit still open is cancelled, not committed. It must end before the new editor is stored,
    // since its end handler clears m_editor.
    if (m_editor)
        FinishEdit(true);
    const QModelIndex idx = model()->index(nItem, nCol);
    // The row is brought into sight vertically only; the column is handled below.
    const int hScroll = horizontalScrollBar()->value();
    scrollTo(idx.siblingAtColumn(0), QAbstractItemView::EnsureVisible);
    horizontalScrollBar()->setValue(hScroll);
    HideTitleTip();

    int left = ColumnLeft(nCol);
    // A column starting left of the viewport or beyond its right edge is scrolled to the left
    // edge. With left at -30 and the bar at 100, the bar goes to 70 and left becomes 0. The bar
    // clamps to its range, so the position is read again.
    if (left < 0 || left > viewport()->width()) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left);
        left = ColumnLeft(nCol);
    }

    Qt::Alignment align = Qt::AlignLeft;
    const QVariant a = idx.data(Qt::TextAlignmentRole);
    if (a.isValid())
        align = Qt::Alignment(a.toInt()) & Qt::AlignHorizontal_Mask;

    const QRect rowRect = visualRect(idx);
    // The editor starts 4 pixels into the cell and is 2 pixels narrower than the column: a column
    // at 100, 80 wide, gives 104 to 181 inclusive. Columns under 50 count as 50, and the
    // viewport's right edge cuts off the rest.
    const int width = std::max(columnWidth(nCol), kMinEditorWidth);
    QRect r(left + 4, rowRect.top(), 0, rowRect.height());
    r.setRight(std::min(r.left() + width - 3, viewport()->rect().right()));

    // The editor gets the sub-item id and the row's data pointer along with the row number, and
    // the end signal reports these back instead of the column position.
    auto* editor = new CInPlaceEdit(nItem, SubItemAt(nCol), ItemData(nItem),
                                    idx.data(Qt::DisplayRole).toString(), viewport());
    editor->SetFocusTarget(this);
    editor->setAlignment(align | Qt::AlignVCenter);
    editor->setGeometry(r);
    connect(editor, &CInPlaceEdit::endLabelEdit, this,
            [this](int item, int subItem, void* data, const QString& text, bool cancelled) {
                // Cleared before the signal goes out, so a receiver that scrolls the list or opens
                // another edit does not end the finished one again.
                m_editor = nullptr;
                emit subLabelEditEnded(item, subItem, data, text, cancelled);
            });
    editor->show();
    editor->setFocus();
    m_editor = editor;
    return editor;
}

void CListViewEx::FinishEdit(bool bCancelled)
{
    // Does nothing without an open editor. m_editor is cleared by the endLabelEdit handler, not
    // here.
    if (m_editor)
        m_editor->EndEdit(bCancelled);
}

void CListViewEx::HideTitleTip()
{
    m_tips.Hide();
}

bool CListViewEx::IsCellCut(int nRow, int nCol, const QRect& rcCell, QString* pText,
                            int* pxOffset) const
{
    const QString text = CellText(nRow, nCol);
    // Mirrors the delegate's measurements. With 16-pixel images a column 0 of 100 pixels leaves 82
    // for the text, so one wider than 78 is cut. The output parameters are written only when the
    // result is true.
    int width = rcCell.width();
    if (nCol == 0)
        width -= IconAreaWidth();
    const int offset = nCol == 0 ? kLabelOffset : kCellOffset;
    if (MakeShortString(fontMetrics(), text, width, offset) == text)
        return false;
    *pText = text;
    // The tip's text starts where the painted one does.
    *pxOffset = nCol == 0 ? IconAreaWidth() + kLabelMargin - 1 : kCellMargin - 1;
    return true;
}

void CListViewEx::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    if (!m_bGridLines)
        return;
    QPainter p(viewport());
    QPen pen(palette().color(QPalette::Disabled, QPalette::Text));
    pen.setWidth(1);
    pen.setStyle(m_bSolidGrid ? Qt::SolidLine : Qt::DotLine);
    p.setPen(pen);
    const QRect client = viewport()->rect();
    // Sections are summed in visual order, so moved columns keep their lines at the right places.
    // Scrolled by 30, columns of 100 and 50 pixels get lines at 69 and 119.
    int x = -horizontalOffset();
    const QHeaderView* hdr = header();
    for (int v = 0; v < hdr->count(); ++v) {
        const int logical = hdr->logicalIndex(v);
        if (hdr->isSectionHidden(logical))
            continue;
        x += hdr->sectionSize(logical);
        if (x >= client.right())
            break;
        p.drawLine(x - 1, client.top(), x - 1, client.bottom());
    }
    // Row lines need a row to measure; an empty list gets the column lines only.
    if (!model() || model()->rowCount() == 0)
        return;
    const int h = rowHeight(model()->index(0, 0));
    if (h <= 0)
        return;
    // Lines at fixed multiples of the row height, 19, 39 and so on for 20-pixel rows, match the
    // rows because scrolling goes by whole items and heights are uniform. They continue below the
    // last row down the page.
    const int perPage = CountPerPage();
    for (int i = 1; i <= perPage; ++i)
        p.drawLine(client.left(), i * h - 1, client.right(), i * h - 1);
}

void CListViewEx::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    QTreeView::drawRow(painter, option, index);
    const QModelIndex cur = currentIndex();
    if (!hasFocus() || !cur.isValid() || cur.row() != index.row() || header()->count() == 0)
        return;
    // The last column is taken by header position, so the rectangle still spans the row after
    // columns are reordered. Without full-row selection it ends at column 0, where the highlight
    // ends too.
    const int last = header()->logicalIndex(header()->count() - 1);
    QStyleOptionFocusRect fr;
    fr.initFrom(this);
    fr.rect =
        QRect(QPoint(columnViewportPosition(0) + IconAreaWidth(), option.rect.top()),
              QPoint(columnViewportPosition(last) + columnWidth(last) - 1, option.rect.bottom()));
    if (!m_bFullRowSel)
        fr.rect.setRight(columnViewportPosition(0) + columnWidth(0) - 1);
    fr.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, painter, this);
}

void CListViewEx::mouseMoveEvent(QMouseEvent* event)
{
    m_tips.OnMouseMove(*event);
    QTreeView::mouseMoveEvent(event);
}

bool CListViewEx::viewportEvent(QEvent* event)
{
    // Leave events go to the viewport, so they are caught here rather than in the view's own leave
    // handler.
    if (event->type() == QEvent::Leave)
        m_tips.OnLeave();
    return QTreeView::viewportEvent(event);
}

void CListViewEx::keyPressEvent(QKeyEvent* event)
{
    HideTitleTip();
    QTreeView::keyPressEvent(event);
}

void CListViewEx::scrollContentsBy(int dx, int dy)
{
    // Scrolling ends an open cell edit: the list takes the focus, which ends the editor (and
    // ends it here when no window is active to move the focus).
    if (m_editor && m_editor->hasFocus())
        setFocus();
    // Commits the typed text, unlike EditSubLabel, which cancels. If the focus change has already
    // ended the edit, this call finds no editor.
    FinishEdit(false);
    HideTitleTip();
    QTreeView::scrollContentsBy(dx, dy);
}

void CListViewEx::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    // The delegate drops the highlight when the list has no focus, so the selected rows must be
    // repainted whenever the focus comes or goes.
    viewport()->update();
}

void CListViewEx::focusOutEvent(QFocusEvent* event)
{
    // Another window or program took the focus: the tip goes with it.
    if (event->reason() == Qt::ActiveWindowFocusReason)
        HideTitleTip();
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

}  // namespace tickora
