/*
 * Rebuilds the sort popup from the profile on each call, keeping its first two items and reusing
 * routed actions where the caller supplies them.
 */
#include "views/SortMenu.h"

#include "model/ColumnProfile.h"
#include "platform/Codec.h"
#include "res/CommandIds.h"

#include <QAction>
#include <QMenu>

namespace tickora {

void FillSortMenu(QMenu* pPopup, const CColumnProfile* pProfile,
                  const std::function<QAction*(unsigned)>& actionFor,
                  const std::function<void(unsigned)>& run)
{
    if (!pPopup)
        return;
    // Works on a copy of the list, so removals do not shift the indices. Only actions parented to
    // the popup are deleted; routed ones are merely taken out and stay alive for reuse.
    const QList<QAction*> actions = pPopup->actions();
    for (int i = 2; i < actions.size(); ++i) {
        pPopup->removeAction(actions[i]);
        if (actions[i]->parent() == pPopup)
            delete actions[i];
    }
    if (!pProfile)
        return;
    for (const auto& col : pProfile->m_columns) {
        if (!col->m_bShown)
            continue;
        const unsigned id = ID_SORT_BYFIELD_FIRST + static_cast<unsigned>(col->m_nFieldId);
        bool present = false;
        for (QAction* a : pPopup->actions()) {
            if (a->data().toUInt() == id)
                present = true;
        }
        // When two shown columns share a field id, the first one supplies the item.
        if (present)
            continue;
        QAction* a = actionFor ? actionFor(id) : nullptr;
        // Only a newly made action is connected, so refilling adds no second connection to a
        // routed one.
        if (!a) {
            a = new QAction(pPopup);
            QObject::connect(a, &QAction::triggered, pPopup, [run, id] {
                if (run)
                    run(id);
            });
        }
        a->setText(QStringLiteral("by %1").arg(FromAnsi(col->m_strTitle)));
        a->setData(id);
        a->setCheckable(true);
        a->setChecked(col->m_nFieldId == pProfile->m_nSortField);
        a->setEnabled(true);
        pPopup->addAction(a);
    }
}

}  // namespace tickora
