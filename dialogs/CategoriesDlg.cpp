/*
 * Lets the user tick the categories of a selection of symbols. RunCategoriesDlg puts the selection
 * into the dialog and runs it; the list is filled when the dialog is first shown, because the
 * selection is not there yet in the constructor. On OK, accept reads the ticks back and has them
 * applied before the dialog closes.
 */
#include "dialogs/CategoriesDlg.h"

#include "model/CategoryChecks.h"
#include "platform/Codec.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace tickora {

namespace {

constexpr int kViewIdRole = Qt::UserRole;

Qt::CheckState ToQt(ViewCheck c)
{
    switch (c) {
    case ViewCheck::Checked:
        return Qt::Checked;
    case ViewCheck::Indeterminate:
        return Qt::PartiallyChecked;
    case ViewCheck::Clear:
        break;
    }
    return Qt::Unchecked;
}

// The reverse of ToQt: a row the user leaves alone comes back with the state it was filled with.
ViewCheck FromQt(Qt::CheckState s)
{
    switch (s) {
    case Qt::Checked:
        return ViewCheck::Checked;
    case Qt::PartiallyChecked:
        return ViewCheck::Indeterminate;
    case Qt::Unchecked:
        break;
    }
    return ViewCheck::Clear;
}

}  // namespace

CCategoriesDlg::CCategoriesDlg(const CDialogHost& host, CQuotewellDoc& doc)
    : QDialog(host.pParent), m_host(host), m_doc(doc)
{
    setWindowTitle(QStringLiteral("Symbol Categories"));
    auto* layout = new QVBoxLayout(this);
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("categories"));
    layout->addWidget(m_pList);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCategoriesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCategoriesDlg::reject);
    resize(260, 280);
}

int CCategoriesDlg::DoModal()
{
    return m_host.Run(*this);
}

void CCategoriesDlg::showEvent(QShowEvent* event)
{
    // A dialog can be shown more than once; without the flag each show would add all rows again.
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CCategoriesDlg::OnInitDialog()
{
    for (const CViewChoice& choice : m_doc.GetViewChoices()) {
        auto* item = new QListWidgetItem(FromAnsi(choice.strText), m_pList);
        item->setData(kViewIdRole, choice.nViewId);
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        // The row for all symbols is ticked without a look at the selection.
        ViewCheck check = ViewCheck::Checked;
        if (choice.nViewId != VIEW_ALL_SYMBOLS)
            check = GetViewCheck(m_selection, choice.nViewId);
        if (!IsCategoryView(choice.nViewId))
            flags &= ~Qt::ItemIsEnabled;  // shown, never changed
        else if (check == ViewCheck::Indeterminate)
            flags |= Qt::ItemIsUserTristate;  // the user may go back to "leave as it is"
        item->setFlags(flags);
        item->setCheckState(ToQt(check));
    }
}

void CCategoriesDlg::accept()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<CCategoryCheck> checks;
    for (int i = 0; i < m_pList->count(); ++i) {
        const QListWidgetItem* item = m_pList->item(i);
        const auto id = static_cast<std::uint16_t>(item->data(kViewIdRole).toUInt());
        // Rows that are no category were shown disabled and are left out here. Category rows are
        // passed on whether changed or not, a partly ticked one as Indeterminate.
        if (IsCategoryView(id))
            checks.push_back({id, FromQt(item->checkState())});
    }
    ApplyCategoryChecks(m_doc, m_selection, checks);
    // Override cursors are stacked, so the one set above needs exactly one restore.
    QApplication::restoreOverrideCursor();
    QDialog::accept();
}

bool RunCategoriesDlg(const CDialogHost& host, CQuotewellDoc& doc, const SymbolList& selection)
{
    CCategoriesDlg dlg(host, doc);
    dlg.m_selection = selection;
    // On Cancel the document's modified flag is left as it was; OK sets it even when no tick was
    // changed.
    if (dlg.DoModal() != QDialog::Accepted)
        return false;
    doc.SetModifiedFlag();
    return true;
}

}  // namespace tickora
