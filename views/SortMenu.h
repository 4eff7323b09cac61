// The View > Sort popup of a list: after its first two items (Ascending and a separator), one
// "by <title>" item per shown column of the list's profile, with the command id
// ID_SORT_BYFIELD_FIRST + the column's id (also in QAction::data()), checked for the sort
// column. Both list views fill it the same way.
#pragma once

#include <functional>

class QAction;
class QMenu;

namespace tickora {

class CColumnProfile;

// actionFor gives the frame's routed action for an id; without it (or when it has none) an
// action of the popup's own is made, which calls run with the id when triggered.
void FillSortMenu(QMenu* pPopup, const CColumnProfile* pProfile,
                  const std::function<QAction*(unsigned)>& actionFor,
                  const std::function<void(unsigned)>& run);

}  // namespace tickora
