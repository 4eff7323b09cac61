// The Category menu's own commands as the main window hosts them: New, Delete and Rename, with
// the view profile that carries a category's name along; and the rule that the category combo
// is usable exactly while a pane shows the symbol list (the transactions list and the chart
// have no categories to choose).
#pragma once

#include "platform/CmdTarget.h"

#include <cstdint>

namespace tickora {

class CMainFrame;
struct CDialogHost;

class CCategoryCommands final : public ICmdTarget {
public:
    explicit CCategoryCommands(CMainFrame& frame);

    // New: the name dialog; OK adds the category and refills the combo.
    void OnCategoryNew();
    // Delete: the selected category, after the question when it has members; its profile
    // goes with it and the list shows the view the combo falls back to.
    void OnCategoryDelete();
    // Rename: the name dialog preset with the name; OK renames the category and its profile
    // and keeps the combo on it.
    void OnCategoryRename();

    // Enables or disables the combo when its state differs from the panes'.
    void UpdateComboState();

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

private:
    bool HasReportView() const;
    // The selected category's id, 0 for All Symbols, Portfolio or no selection.
    std::uint16_t SelectedCategory() const;
    CDialogHost Host() const;

    CMainFrame& m_frame;
};

}  // namespace tickora
