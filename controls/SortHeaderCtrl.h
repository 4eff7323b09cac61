// The header of a report list: a shaded triangle in the sort column's caption (up for
// ascending, down for descending), and captions the user drags to another place, with a drop
// marker under the header while dragging; the move is reported to the owner, which moves the
// column itself. A press that becomes a drag is no click: the column is not sorted by it.
#pragma once

#include <QHeaderView>

#include <functional>
#include <vector>

namespace tickora {

class CSortHeaderCtrl : public QHeaderView {
    Q_OBJECT
public:
    // nFrom: the dragged caption's position; nTo: the position it goes in front of (the
    // caption count for after the last).
    using DragCallback = std::function<void(int nFrom, int nTo)>;

    explicit CSortHeaderCtrl(QWidget* parent = nullptr);

    // Puts the triangle on a column (-1: none); returns the column that had it before.
    int SetSortImage(int nCol, bool bAsc);
    int GetSortColumn() const { return m_nSortCol; }
    bool GetSortAscending() const { return m_bSortAsc; }

    void SetDragCallback(DragCallback callback) { m_fpDragCol = std::move(callback); }
    bool IsDragging() const { return m_bDragging; }
    int DropPosition() const { return m_nDropPos; }
    // The drop marker's area in header coordinates; empty while none is drawn.
    QRect MarkerRect() const { return m_rcMarker; }

    // The triangle's two strokes for a caption rectangle, as light and shadow lines; o is
    // twice the width of a blank in the caption's font.
    struct Stroke {
        QPoint from, to;
        bool light;
    };
    static std::vector<Stroke> SortTriangle(const QRect& rcItem, int o, bool bAsc);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Drop position and its left edge for an x in header coordinates, from the widths taken
    // when the drag started.
    int DropPositionAt(int x, int* pLeft) const;
    bool OnDivider(const QPoint& pt) const;
    void EndDrag();

    bool m_bCheckForDrag = false;
    QPoint m_ptLButtonDown;
    bool m_bDragging = false;
    std::vector<int> m_widths;
    int m_nDragCol = 0;
    int m_nDropPos = 0;
    QRect m_rcMarker;
    DragCallback m_fpDragCol;
    int m_nSortCol = -1;
    bool m_bSortAsc = false;
};

}  // namespace tickora
