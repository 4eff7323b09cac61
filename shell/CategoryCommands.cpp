/*
 * Runs New, Delete and Rename on the document's categories, then brings the frame's combo into
 * line. Each command changes the document first and refills the combo last. Id 0 means "no
 * category" throughout: SelectedCategory returns it when no real category is chosen, and
 * AddCategory returns it on failure. A column profile is tied to its category by name alone, so
 * Delete and Rename must find it while the old name is still there.
 */
#include "shell/CategoryCommands.h"

#include "dialogs/CategoryNameDlg.h"
#include "dialogs/DialogHost.h"
#include "model/Hints.h"
#include "platform/Codec.h"
#include "res/CommandIds.h"
#include "shell/FramePanes.h"
#include "shell/MainFrame.h"

#include <QComboBox>

namespace tickora {

namespace {

constexpr std::string_view kRemoveMembersText =
    "Category is not empty; Remove all members?";  // 520
constexpr std::string_view kNoFreeCategoryText =
    "Unable to add the category: a portfolio holds at most 100 categories.";

}  // namespace

CCategoryCommands::CCategoryCommands(CMainFrame& frame) : m_frame(frame) {}

bool CCategoryCommands::HasReportView() const
{
    // Without panes there is no list, so the commands and the combo are disabled.
    return m_frame.Panes() && m_frame.Panes()->HasReportView();
}

std::uint16_t CCategoryCommands::SelectedCategory() const
{
    const std::uint16_t id = m_frame.GetSelectedCategory();
    return IsCategoryView(id) ? id : 0;
}

CDialogHost CCategoryCommands::Host() const
{
    CDialogHost host;
    host.pParent = &m_frame;
    // The callbacks hold this object, so the host is made afresh for one dialog and not kept.
    host.runModal = [this](const std::function<int()>& d) { return m_frame.RunModal(d); };
    host.warn = [this](const QString& text) {
        m_frame.Prompts().Ask(ToAnsi(text), PromptButtons::Ok);
    };
    return host;
}

void CCategoryCommands::OnCategoryNew()
{
    CQuotewellDoc& doc = m_frame.Document();
    const CDialogHost host = Host();
    const std::optional<std::string> name = AskCategoryName(host, doc);
    if (!name)
        return;
    // The dialog refuses a name in use, so a refusal here means every id is taken.
    if (doc.AddCategory(*name) == 0) {
        m_frame.Prompts().Ask(kNoFreeCategoryText, PromptButtons::Ok);
        return;
    }
    m_frame.RefreshCategoryCombo();
}

void CCategoryCommands::OnCategoryDelete()
{
    CQuotewellDoc& doc = m_frame.Document();
    const std::uint16_t id = SelectedCategory();
    const CCategory* category = doc.GetCategory(id);
    if (!category)
        return;
    // The count is tested first, so an empty category goes without a question. Any answer but Ok
    // leaves the document untouched.
    if (doc.GetViewSymbolCount(id) > 0 &&
        m_frame.Prompts().Ask(kRemoveMembersText, PromptButtons::OkCancel) != PromptAnswer::Ok)
        return;
    // The profile goes before the category: its lookup reads the category's name, and the category
    // pointer must not be used after RemoveCategory.
    if (CColumnProfile* profile = doc.FindViewProfile(category->m_strName))
        doc.RemoveViewProfile(profile);
    doc.RemoveCategory(id);
    // The combo falls back to the entry its old text finds, or All Symbols; the list follows.
    m_frame.RefreshCategoryCombo();
    m_frame.OnSelChangeCategoryCombo();
}

void CCategoryCommands::OnCategoryRename()
{
    CQuotewellDoc& doc = m_frame.Document();
    const std::uint16_t id = SelectedCategory();
    CCategory* category = doc.GetCategory(id);
    if (!category)
        return;
    const CDialogHost host = Host();
    const std::optional<std::string> name = AskCategoryName(host, doc, category->m_strName);
    if (!name)
        return;
    // The list's column layout for the category is found by its name.
    if (CColumnProfile* profile = doc.FindViewProfile(category->m_strName))
        profile->m_strName = *name;
    // Set only after the profile lookup above. In the other order the search would use the new
    // name and the profile would keep the old one, cut off from its category.
    category->m_strName = *name;
    // The name was written straight into the category, so the change is flagged by hand.
    doc.SetModifiedFlag();
    // The refill cannot find the old text; the combo goes back to the renamed entry.
    m_frame.RefreshCategoryCombo();
    m_frame.SelectCategory(id);
}

void CCategoryCommands::UpdateComboState()
{
    QComboBox* combo = m_frame.CategoryCombo();
    const bool enable = HasReportView();
    // This can be called often, as the combo is touched only when its state differs.
    if (combo && combo->isEnabled() != enable)
        combo->setEnabled(enable);
}

bool CCategoryCommands::OnCommand(unsigned id)
{
    switch (id) {
    case ID_CATEGORY_NEW:
        OnCategoryNew();
        return true;
    case ID_CATEGORY_DELETE:
        OnCategoryDelete();
        return true;
    case ID_CATEGORY_RENAME:
        OnCategoryRename();
        return true;
    default:
        return false;
    }
}

bool CCategoryCommands::OnUpdateCommand(CCmdUI& ui)
{
    // True means the command is claimed, even when it is left disabled; the router then asks no
    // further target.
    switch (ui.id) {
    case ID_CATEGORY_NEW:
        ui.Enable(HasReportView());
        return true;
    case ID_CATEGORY_DELETE:
    case ID_CATEGORY_RENAME:
        ui.Enable(HasReportView() && SelectedCategory() != 0);
        return true;
    default:
        return false;
    }
}

}  // namespace tickora
