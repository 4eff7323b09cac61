// A tabbed property sheet with OK, Cancel, Apply and Help, and the page base its pages derive
// from. The sheet owns its pages. Pages see four moments: shown (OnSetActive), left or about to
// be applied (OnKillActive, which validates and may keep the user on the page), applied
// (OnApply) and cancelled (OnCancel). Apply is enabled while any page says it was modified.
#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QDialogButtonBox;
class QPushButton;
class QTabWidget;

namespace tickora {

class CPropertySheet;

class CPropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit CPropertyPage(const QString& title, QWidget* parent = nullptr);

    QString Title() const { return m_title; }
    CPropertySheet* Sheet() const { return m_sheet; }

    // The page becomes the visible one (also the first page when the sheet opens).
    virtual void OnSetActive() {}
    // The page is left or the sheet is about to apply: check the controls; false keeps the
    // user on this page (the page shows its own message first).
    virtual bool OnKillActive() { return true; }
    // Write the controls' values back; false stops the apply (the sheet stays open).
    virtual bool OnApply() { return true; }
    // The sheet was cancelled: undo anything the page changed at once.
    virtual void OnCancel() {}
    // The help topic that Help opens while this page is shown.
    virtual QString HelpTopic() const { return {}; }

    // Marks the page changed since the last apply; the sheet enables Apply.
    void SetModified(bool bChanged = true);
    bool IsModified() const { return m_bModified; }

signals:
    void modifiedChanged(bool bChanged);

private:
    friend class CPropertySheet;
    QString m_title;
    CPropertySheet* m_sheet = nullptr;
    bool m_bModified = false;
};

class CPropertySheet : public QDialog {
    Q_OBJECT
public:
    explicit CPropertySheet(const QString& caption, QWidget* parent = nullptr);

    // Adds a page as the last tab; the sheet takes ownership.
    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Shows the page when the one shown now agrees to be left; false otherwise.
    bool SetActivePage(int index);
    bool SetActivePage(CPropertyPage* page);

    // Help: called with the shown page's topic. Without a handler the Help button is hidden.
    void SetHelpHandler(std::function<void(const QString& topic)> handler);

    // What the Apply button does: the shown page validates, then every page applies; false
    // when a page refused (the sheet then shows that page).
    bool Apply();

    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;
    QPushButton* ApplyButton() const;
    QPushButton* HelpButton() const;
    QTabWidget* Tabs() const { return m_tabs; }

    void accept() override;  // OK: Apply, then close when every page agreed
    void reject() override;  // Cancel: every page's OnCancel, then close

signals:
    void applied();

private:
    void OnTabChanged(int index);
    void UpdateApplyButton();

    QTabWidget* m_tabs;
    QDialogButtonBox* m_buttons;
    std::vector<CPropertyPage*> m_pages;
    std::function<void(const QString&)> m_help;
    int m_shown = -1;
    bool m_bSwitching = false;
};

}  // namespace tickora
