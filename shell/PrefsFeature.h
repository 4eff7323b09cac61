// The Preferences feature as the main window hosts it: the frame's side of the sheet's
// interface (the settings, the services and what an applied page changes in the running
// program) and the command target that opens the sheet.
#pragma once

#include "platform/CmdTarget.h"
#include "prefs/PrefsCommands.h"
#include "prefs/PrefsFrame.h"

namespace tickora {

class CMainFrame;

class CPrefsFeature final : public ICmdTarget, public IPrefsFrame {
public:
    explicit CPrefsFeature(CMainFrame& frame);

    bool OnCommand(unsigned id) override { return m_commands.OnCommand(id); }
    bool OnUpdateCommand(CCmdUI& ui) override { return m_commands.OnUpdateCommand(ui); }
    CPrefsCommands& Commands() { return m_commands; }

    CSettings& Settings() override;
    CQuoteServerList& Servers() override;
    bool TrayAvailable() const override;
    void ShowTrayIcon(bool bShow) override;
    void DisplayFormatChanged() override;
    void UpdateScheduleChanged() override;
    void HistoryDirectoriesChanged() override;
    void AlertTypeChanged(int nOldType) override;
    void SelectQuoteServer(int nId) override;
    void ServerListChanged() override;
    void NetworkLimitsChanged() override;
    std::string ProgramDirectory() const override;
    std::string DataDirectory() const override;
    IDialUp* DialUp() override;
    CPropertyPage* CreateTickerPage() override;
    void SaveSettings() override;
    int RunModal(const std::function<int()>& dialog) override;
    void ShowHelp(const QString& topic) override;

private:
    CMainFrame& m_frame;
    CPrefsCommands m_commands;
};

}  // namespace tickora
