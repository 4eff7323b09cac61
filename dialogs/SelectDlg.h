// "Select": the user picks one entry of a list (a cash account, a tranche, a day to chart).
// The names are listed first, then the strings; after OK the index and the text of the chosen
// entry are set. Entries are plain text.
#pragma once

#include "dialogs/DialogHost.h"

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace tickora {

class CSelectDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSelectDlg(QWidget* parent = nullptr);

    // Inputs (Windows-1252 text). The index, when not -1, is the entry to preselect; else the
    // first entry beginning with the preselection text (any case) when that is set, else the
    // first entry.
    std::string m_strTitle;  // replaces the caption "Select"
    std::vector<std::string> m_names;
    std::vector<std::string> m_strings;
    int m_nIndex = -1;
    std::string m_strPreselect;

    // Results after OK: the chosen entry's index and text; -1 and empty when none was chosen.
    std::string m_strResult;

    int DoModal(const CDialogHost& host = {});

    QListWidget* GetList() const { return m_pList; }
    QPushButton* GetOkButton() const { return m_pOk; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void UpdateOk();

    QListWidget* m_pList = nullptr;
    QPushButton* m_pOk = nullptr;
    bool m_bInitialised = false;
};

}  // namespace tickora
