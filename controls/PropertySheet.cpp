/*
 * Runs a tabbed dialog whose pages can refuse to be left or applied. m_shown is the index of the
 * page last accepted as active; OnTabChanged moves it only once the page being left agrees, and
 * otherwise turns the tabs back. Pages report edits through modifiedChanged, which enables the
 * Apply button while at least one is modified. OK and Apply share Apply(), and OK closes the
 * dialog only when that succeeds.
 */
#include "controls/PropertySheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tickora {

CPropertyPage::CPropertyPage(const QString& title, QWidget* parent)
    : QWidget(parent), m_title(title)
{}

void CPropertyPage::SetModified(bool bChanged)
{
    // Signals real changes only, so pages may call this on every edit.
    if (m_bModified == bChanged)
        return;
    m_bModified = bChanged;
    emit modifiedChanged(bChanged);
}

CPropertySheet::CPropertySheet(const QString& caption, QWidget* parent)
    : QDialog(parent),
      m_tabs(new QTabWidget(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                         QDialogButtonBox::Apply | QDialogButtonBox::Help,
                                     this))
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_buttons);
    ApplyButton()->setEnabled(false);
    HelpButton()->setVisible(false);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CPropertySheet::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CPropertySheet::reject);
    connect(ApplyButton(), &QPushButton::clicked, this, [this] { Apply(); });
    connect(HelpButton(), &QPushButton::clicked, this, [this] {
        // With no active page the handler gets an empty topic.
        if (m_help)
            m_help(GetActivePage() ? GetActivePage()->HelpTopic() : QString());
    });
    // Connected before pages are added, so that the first addTab reaches OnTabChanged.
    connect(m_tabs, &QTabWidget::currentChanged, this, &CPropertySheet::OnTabChanged);
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    page->m_sheet = this;
    // The page must be in the list before addTab, because OnTabChanged looks it up by tab index
    // during that call. List and tabs share one order.
    m_pages.push_back(page);
    connect(page, &CPropertyPage::modifiedChanged, this, &CPropertySheet::UpdateApplyButton);
    // The first page added becomes current inside addTab; OnTabChanged then activates it.
    m_tabs->addTab(page, page->Title());
    UpdateApplyButton();
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)]
                                                : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[static_cast<std::size_t>(i)] == page)
            return i;
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(m_shown);
}
int CPropertySheet::GetActiveIndex() const
{
    return m_shown;
}

bool CPropertySheet::SetActivePage(int index)
{
    // Also catches a page that is not in this sheet, for which GetPageIndex gives -1.
    if (!GetPage(index))
        return false;
    if (index == m_shown)
        return true;
    m_tabs->setCurrentIndex(index);
    // The tab change runs OnTabChanged before setCurrentIndex returns, so a differing m_shown
    // means the old page refused.
    return m_shown == index;
}

bool CPropertySheet::SetActivePage(CPropertyPage* page)
{
    return SetActivePage(GetPageIndex(page));
}

void CPropertySheet::SetHelpHandler(std::function<void(const QString& topic)> handler)
{
    m_help = std::move(handler);
    HelpButton()->setVisible(static_cast<bool>(m_help));
}

void CPropertySheet::OnTabChanged(int index)
{
    if (m_bSwitching)
        return;
    CPropertyPage* leaving = GetPage(m_shown);
    if (leaving && !leaving->OnKillActive()) {
        // The page refused to be left: put its tab back without asking it again.
        m_bSwitching = true;
        // This emits currentChanged again, and m_bSwitching makes that nested call return at once.
        // Going from tab 0 to 2, a refusal restores tab 0 while m_shown stays 0.
        m_tabs->setCurrentIndex(m_shown);
        m_bSwitching = false;
        return;
    }
    // Updated before OnSetActive, so the page already finds itself active.
    m_shown = index;
    if (CPropertyPage* page = GetPage(index))
        page->OnSetActive();
}

bool CPropertySheet::Apply()
{
    // The shown page must agree first, as if it were being left.
    CPropertyPage* shown = GetActivePage();
    if (shown && !shown->OnKillActive())
        return false;
    for (CPropertyPage* page : m_pages) {
        if (!page->OnApply()) {
            // Brings up the page that failed. Pages before it have already been applied, yet all
            // modified flags stay set, so Apply can be pressed again.
            SetActivePage(page);
            return false;
        }
    }
    // Flags are cleared only after every page has succeeded; each change updates the Apply button,
    // which ends up disabled.
    for (CPropertyPage* page : m_pages)
        page->SetModified(false);
    emit applied();
    return true;
}

void CPropertySheet::accept()
{
    if (Apply())
        QDialog::accept();
}

void CPropertySheet::reject()
{
    // Every page hears of the cancel, modified or not, and none can refuse it.
    for (CPropertyPage* page : m_pages)
        page->OnCancel();
    QDialog::reject();
}

void CPropertySheet::UpdateApplyButton()
{
    bool any = false;
    for (const CPropertyPage* page : m_pages)
        any = any || page->IsModified();
    ApplyButton()->setEnabled(any);
}

QPushButton* CPropertySheet::OkButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}
QPushButton* CPropertySheet::CancelButton() const
{
    return m_buttons->button(QDialogButtonBox::Cancel);
}
QPushButton* CPropertySheet::ApplyButton() const
{
    return m_buttons->button(QDialogButtonBox::Apply);
}
QPushButton* CPropertySheet::HelpButton() const
{
    return m_buttons->button(QDialogButtonBox::Help);
}

}  // namespace tickora
