// "Symbol Categories": puts the selected symbols into categories or takes them out. Each
// category shows checked, clear or (when the symbols disagree) indeterminate, which leaves
// every symbol as it is; "All Symbols" and "Portfolio" are shown but cannot be changed.
#pragma once

#include "dialogs/DialogHost.h"
#include "model/QuotewellDoc.h"

#include <QDialog>

class QListWidget;

namespace tickora {

class CCategoriesDlg : public QDialog {
    Q_OBJECT
public:
    CCategoriesDlg(const CDialogHost& host, CQuotewellDoc& doc);

    SymbolList m_selection;  // filled by the opener, not owned

    int DoModal();
    QListWidget* GetList() const { return m_pList; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();

    const CDialogHost& m_host;
    CQuotewellDoc& m_doc;
    QListWidget* m_pList = nullptr;
    bool m_bInitialised = false;
};

// The report view's Categories command: the dialog for the selected symbols; on OK the
// symbols and the member lists are updated and the document is marked modified.
bool RunCategoriesDlg(const CDialogHost& host, CQuotewellDoc& doc, const SymbolList& selection);

}  // namespace tickora
