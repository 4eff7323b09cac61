// "New Category" / "Rename Category": asks for a category name of at most 20 characters and
// refuses one the document already uses (case-sensitive).
#pragma once

#include "dialogs/DialogHost.h"

#include <QDialog>

#include <optional>
#include <string>

class QLineEdit;

namespace tickora {

class CQuotewellDoc;

class CCategoryNameDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 20;

    CCategoryNameDlg(const CDialogHost& host, const CQuotewellDoc& doc);

    // Preset for a rename (the caption then reads "Rename Category"); the name after OK.
    std::string m_strName;

    int DoModal();
    QLineEdit* GetEdit() const { return m_pEdit; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const CDialogHost& m_host;
    const CQuotewellDoc& m_doc;
    QLineEdit* m_pEdit = nullptr;
    bool m_bInitialised = false;
};

// The category commands' prompt: the name entered, or nothing after Cancel. currentName is
// the name to rename, empty for a new category.
std::optional<std::string> AskCategoryName(const CDialogHost& host, const CQuotewellDoc& doc,
                                           const std::string& currentName = {});

}  // namespace tickora
