/*
 * Runs each page through its life: the first activation loads it, later ones only refresh it, and
 * leaving or applying it checks it before anything is stored.
 */
#include "prefs/ConfigPage.h"

#include "prefs/NumberSpin.h"

namespace tickora {

CConfigPage::CConfigPage(const QString& title, IPrefsFrame& frame, QString helpTopic,
                         QWidget* parent)
    : CPropertyPage(title, parent), m_frame(frame), m_helpTopic(std::move(helpTopic))
{}

void CConfigPage::OnSetActive()
{
    if (m_bLoaded) {
        Reactivated();
        return;
    }
    // Set before Load, so an activation during Load would not load again.
    m_bLoaded = true;
    Load();
}

bool CConfigPage::OnKillActive()
{
    // A page never shown has no loaded values to check, so it lets the user go.
    return !m_bLoaded || Validate();
}

bool CConfigPage::OnApply()
{
    if (!m_bLoaded)
        return true;
    // Apply may come while another page is shown; this page checks itself again first.
    if (!Validate())
        return false;
    Store();
    // Comes after Store, so a mark set while storing is cleared too.
    SetModified(false);
    return true;
}

bool CConfigPage::CheckNumber(CNumberSpin* spin, int& value)
{
    QString message;
    if (spin->Check(value, message))
        return true;
    Tell(message, IPrefsFrame::MessageIcon::Warning);
    spin->setFocus();
    spin->selectAll();
    return false;
}

void CConfigPage::Tell(const QString& text, IPrefsFrame::MessageIcon icon)
{
    m_frame.ShowMessage(this, text, icon);
}

bool CConfigPage::Ask(const QString& text)
{
    return m_frame.AskYesNo(this, text);
}

}  // namespace tickora
