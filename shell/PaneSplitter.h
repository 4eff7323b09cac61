// The main window's splitter: one pane, or two in rows or columns. Views are found by class,
// replaced in place (keeping the pane's size and, when it was active, the focus), added by
// splitting the only pane at half its size, and taken out again. The pane that last held the
// keyboard focus is the active pane, to which commands go first. Any view class can be used:
// the graph pane and the transactions list alike.
#pragma once

#include <QPointer>
#include <QSplitter>

#include <functional>

namespace tickora {

class CPaneSplitter : public QSplitter {
    Q_OBJECT
public:
    // first becomes the only pane.
    explicit CPaneSplitter(QWidget* first, QWidget* parent = nullptr);

    int PaneCount() const { return count(); }
    QWidget* Pane(int index) const { return widget(index); }
    // The first pane whose view is of the class (or derives from it); -1 when none.
    int FindView(const QMetaObject& cls) const;
    template <class T>
    T* FindView() const
    {
        const int i = FindView(T::staticMetaObject);
        return i >= 0 ? qobject_cast<T*>(widget(i)) : nullptr;
    }

    // Puts view in pane index with the same size; the old view leaves the splitter (hidden,
    // without a parent) and is returned to the caller, who deletes or keeps it. Null when
    // there is no such pane.
    QWidget* ReplaceView(int index, QWidget* view);
    // Splits the only pane into two rows (bRows) or two columns at half its size; view
    // becomes the second pane. False when there already are two panes.
    bool Split(bool bRows, QWidget* view);
    // Takes a pane out (as ReplaceView gives back the old view); the other pane fills the room.
    QWidget* TakePane(int index);

    // The pane that holds or last held the focus, while it is still a pane; else the first.
    QWidget* ActivePane() const;

signals:
    void activePaneChanged(QWidget* pane);

private:
    void OnFocusChanged(QWidget* old, QWidget* now);
    QPointer<QWidget> m_active;
};

}  // namespace tickora
