// "Set Value": asks for one text value. RunSetValue is the symbol list's use of it: a
// symbol's price, or a cash account's balance, set by hand.
#pragma once

#include "dialogs/DialogHost.h"
#include "model/DisplayFormat.h"

#include <QDialog>

#include <string>

class QLineEdit;

namespace tickora {

class CQuotewellDoc;
class CStockInfo;

class CSetValueDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSetValueDlg(QWidget* parent = nullptr);

    std::string m_strInitial;  // shown first (Windows-1252)
    std::string m_strTitle;    // replaces the caption "Set Value"
    std::string m_strValue;    // the text after OK

    int DoModal(const CDialogHost& host = {});
    QLineEdit* GetEdit() const { return m_pEdit; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_pEdit = nullptr;
    bool m_bInitialised = false;
};

// Asks for the symbol's price (a cash account's balance), preset with its price text with
// decimals, and sets it on OK. A value that changes anything marks the document modified.
// Returns whether the symbol changed.
bool RunSetValue(const CDialogHost& host, CQuotewellDoc& doc, CStockInfo& symbol,
                 const CDisplayFormat& format);

}  // namespace tickora
