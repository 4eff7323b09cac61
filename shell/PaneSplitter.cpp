/*
 * Focus changes anywhere in the application feed m_active, and ActivePane falls back to the first
 * pane when that view has left the splitter or been destroyed. ReplaceView and TakePane set
 * m_active and emit activePaneChanged themselves when the active pane goes. They hand a view back
 * without a parent, so from then on the caller owns it.
 */
#include "shell/PaneSplitter.h"

#include <QApplication>

namespace tickora {

CPaneSplitter::CPaneSplitter(QWidget* first, QWidget* parent) : QSplitter(Qt::Horizontal, parent)
{
    setChildrenCollapsible(false);
    addWidget(first);
    m_active = first;
    connect(qApp, &QApplication::focusChanged, this, &CPaneSplitter::OnFocusChanged);
}

int CPaneSplitter::FindView(const QMetaObject& cls) const
{
    for (int i = 0; i < count(); ++i)
        if (widget(i) && widget(i)->metaObject()->inherits(&cls))
            return i;
    return -1;
}

QWidget* CPaneSplitter::ReplaceView(int index, QWidget* view)
{
    QWidget* old = widget(index);
    if (!old || !view)
        return nullptr;
    // Asked before the swap: afterwards old is no longer a pane and ActivePane would fall back to
    // the first one.
    const bool bWasActive = ActivePane() == old;
    const QList<int> sizes = this->sizes();
    replaceWidget(index, view);
    old->hide();
    old->setParent(nullptr);
    setSizes(sizes);
    view->show();
    if (bWasActive) {
        m_active = view;
        if (old->hasFocus() || !QApplication::focusWidget())
            view->setFocus();
        emit activePaneChanged(view);
    }
    return old;
}

bool CPaneSplitter::Split(bool bRows, QWidget* view)
{
    if (count() != 1 || !view)
        return false;
    setOrientation(bRows ? Qt::Vertical : Qt::Horizontal);
    const int total = bRows ? height() : width();
    addWidget(view);
    view->show();
    const int half = std::max(total / 2, 10);
    // With a total of 805 and a handle of 5 the panes get 402 and 398; the floor of 10 keeps both
    // sizes positive in a tiny splitter.
    setSizes({half, std::max(total - half - handleWidth(), 10)});
    return true;
}

QWidget* CPaneSplitter::TakePane(int index)
{
    QWidget* w = widget(index);
    if (!w)
        return nullptr;
    w->hide();
    w->setParent(nullptr);
    if (m_active == w) {
        m_active = widget(0);
        emit activePaneChanged(m_active);
    }
    return w;
}

QWidget* CPaneSplitter::ActivePane() const
{
    if (m_active && indexOf(m_active) >= 0)
        return m_active;
    return widget(0);
}

void CPaneSplitter::OnFocusChanged(QWidget*, QWidget* now)
{
    // The focus usually sits on a widget deep inside a pane, so the loop climbs to the splitter's
    // direct child. Focus outside the splitter leaves the active pane as it was.
    for (QWidget* w = now; w; w = w->parentWidget()) {
        if (w->parentWidget() == this && indexOf(w) >= 0) {
            if (m_active != w) {
                m_active = w;
                emit activePaneChanged(w);
            }
            return;
        }
    }
}

}  // namespace tickora
