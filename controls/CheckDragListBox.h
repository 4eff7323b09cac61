// A check list whose items the user can also reorder by dragging them with the mouse; an
// insertion mark shows where the dragged item will land (just before the item under the
// pointer). Used for ordered lists of things switched on and off (columns, quote services).
//
// The drag is the list's own (press, move, release; Esc cancels), not a drag-and-drop between
// windows, so nothing can be dropped into the list from outside. Subclasses may refine the
// steps through the protected virtuals; every completed move is also announced by itemMoved.
#pragma once

#include <QListWidget>

namespace tickora {

class CCheckDragListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CCheckDragListBox(QWidget* parent = nullptr);

    // Appends a checkable item.
    QListWidgetItem* AddItem(const QString& text, Qt::CheckState state = Qt::Unchecked);
    Qt::CheckState GetCheck(int nIndex) const;
    void SetCheck(int nIndex, Qt::CheckState state);
    // A disabled item can be neither checked nor dropped on.
    void Enable(int nIndex, bool bEnabled);
    bool IsEnabled(int nIndex) const;

    // The item the insertion mark is drawn at; -1 when none is shown.
    int GetInsertMark() const { return m_nInsertMark; }
    bool IsDragging() const { return m_bDragging; }

    enum class DragCursor {
        Stop = 1,
        Move = 3
    };

signals:
    // An item was moved from nFrom; it now stands at nTo.
    void itemMoved(int nFrom, int nTo);

protected:
    // Moves the insertion mark to an item; -1 removes it.
    virtual void DrawInsert(int nIndex);
    // A drag is starting at pt (viewport coordinates); false refuses it.
    virtual bool BeginDrag(const QPoint& pt);
    virtual void CancelDrag(const QPoint& pt);
    // The pointer moved to pt during a drag; returns the cursor to show.
    virtual DragCursor Dragging(const QPoint& pt);
    // The dragged item nSrcIndex was released at pt.
    virtual void Dropped(int nSrcIndex, const QPoint& pt);

    // The item under a point of the viewport, -1 when none. With bAutoScroll a point above or
    // below the list first scrolls it by one item.
    int ItemFromPoint(const QPoint& pt, bool bAutoScroll);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void EndDrag();

    int m_nInsertMark = -1;
    bool m_bPressed = false;
    bool m_bDragging = false;
    QPoint m_pressPos;
};

}  // namespace tickora
