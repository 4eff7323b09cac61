// The Software Update Wizard: choose a version server, ask it and show what it says, then get
// what the user chose (a release is opened in the browser, never downloaded and run; a Server
// Parameters file is downloaded, checked and installed) and set the reminder interval.
#pragma once

#include "quotes/VersionCheck.h"
#include "wizard/FetchContext.h"

#include <QWizard>
#include <QWizardPage>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace tickora {

class CSWUpdateWizard;
class CVersionInfoDlg;

// What the wizard needs from the main window besides the network.
struct CUpdateWizardContext {
    CFetchContext fetch;
    std::string strAppName = "Tickora";
    std::string strOwnVersion;         // the program's version code
    int nInstalledServerParams = 0;    // the installed Server Parameters file's version
    std::string strInstallDir;         // where a new "tkr.dat" goes (the user's data directory)
    bool bFirstQuery = false;          // no query has succeeded yet ("lastver" is 0)
    std::function<void()> onAnswered;  // a query succeeded: "lastver" = now, settings saved
    std::function<void(const std::string& address)> openUrl;
    // A message box: information or a warning.
    std::function<void(const std::string& text, bool bWarning)> message;
};

class CSWUpdatePage : public QWizardPage {
    Q_OBJECT
public:
    CSWUpdatePage(CSWUpdateWizard& wizard, const QString& title);
    virtual void OnSetActive() {}
    virtual void OnKillActive() {}

protected:
    CSWUpdateWizard& m_wizard;
    QLabel* m_title;
};

class CSWUpdateWiz0 : public CSWUpdatePage {
    Q_OBJECT
public:
    explicit CSWUpdateWiz0(CSWUpdateWizard& wizard);
    void initializePage() override;
    void OnKillActive() override;
    QComboBox* ServerCombo() const { return m_combo; }

private:
    QLabel* m_label;
    QComboBox* m_combo;
};

class CSWUpdateWiz1 : public CSWUpdatePage {
    Q_OBJECT
public:
    explicit CSWUpdateWiz1(CSWUpdateWizard& wizard);
    void OnSetActive() override;
    void OnKillActive() override;
    bool Queried() const { return m_bQueried; }
    QLabel* Results() const { return m_results; }
    QCheckBox* Check() const { return m_check; }
    QComboBox* Locations() const { return m_locations; }

private:
    void Query();
    void Show(const VersionCheckResult& result);

    QLabel* m_results;
    QCheckBox* m_check;
    QComboBox* m_locations;
    bool m_bQueried = false;
    bool m_bQuerying = false;
};

class CSWUpdateWiz2 : public CSWUpdatePage {
    Q_OBJECT
public:
    explicit CSWUpdateWiz2(CSWUpdateWizard& wizard);
    void initializePage() override;
    void OnSetActive() override;
    bool validatePage() override;
    QSpinBox* Days() const { return m_days; }
    bool Done() const { return m_bDone; }

private:
    void GetServerParams();

    QSpinBox* m_days;
    bool m_bDone = false;
};

class CSWUpdateWizard : public QWizard {
    Q_OBJECT
public:
    explicit CSWUpdateWizard(CUpdateWizardContext context, QWidget* parent = nullptr);

    // Filled by the caller before DoModal.
    std::vector<std::string> m_serverHosts;
    std::vector<std::string> m_serverPaths;
    int m_nChosenServer = 0;
    int m_nReminderDays = 15;
    // Shared by the pages.
    bool m_bDownloadWanted = false;
    std::string m_strReleaseAddress;
    std::string m_strServerParamsAddress;

    // Accepted (Finish) or Rejected, through the context's modal rule.
    int DoModal();

    const CUpdateWizardContext& Context() const { return m_context; }
    CSWUpdateWiz0* Page0() const { return m_page0; }
    CSWUpdateWiz1* Page1() const { return m_page1; }
    CSWUpdateWiz2* Page2() const { return m_page2; }
    // The query dialog of the current run (tests answer or cancel it); null when none is open.
    CVersionInfoDlg* OpenQuery() const { return m_openQuery; }

private:
    friend class CSWUpdateWiz1;
    void OnPageChanged(int id);

    CUpdateWizardContext m_context;
    CSWUpdateWiz0* m_page0;
    CSWUpdateWiz1* m_page1;
    CSWUpdateWiz2* m_page2;
    CVersionInfoDlg* m_openQuery = nullptr;
    int m_nShown = -1;
};

}  // namespace tickora
