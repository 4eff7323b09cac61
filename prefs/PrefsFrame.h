// What the Preferences sheet needs from the main window, and nothing more: the settings and the
// quote-service list it edits, the effects an applied page has on the running program, the
// modal rule, help, and the few services of the desktop a page uses. The main window
// implements it; tests implement it with a recorder.
#pragma once

#include "model/Settings.h"

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace tickora {

class CPropertyPage;
class CQuoteServerList;
class IDialUp;

class IPrefsFrame {
public:
    virtual ~IPrefsFrame() = default;

    // ---- what the pages edit ----
    virtual CSettings& Settings() = 0;
    virtual CQuoteServerList& Servers() = 0;

    // ---- what an applied page changes in the running program ----
    virtual bool TrayAvailable() const = 0;
    virtual void ShowTrayIcon(bool bShow) = 0;
    // "fractions", "precision", "showzero", "thousands" or "vol100s" changed: the number
    // format is rebuilt and every view redraws its numbers.
    virtual void DisplayFormatChanged() = 0;
    // The update mode, interval or market hours changed: the one-second scheduler brings its
    // automatic-update state in line.
    virtual void UpdateScheduleChanged() = 0;
    // The history switch or directories changed: the history writer uses them from now on.
    virtual void HistoryDirectoriesChanged() = 0;
    // The alert type changed from nOldType: a running flash stops when it is no longer wanted.
    virtual void AlertTypeChanged(int nOldType) = 0;
    // The current quote service (falls back to the first enabled one).
    virtual void SelectQuoteServer(int nId) = 0;
    // The service list's order or enabled flags changed: the tool bar's combo is refilled.
    virtual void ServerListChanged() = 0;
    // Connections, drop time or multi-quote changed: the update queue follows.
    virtual void NetworkLimitsChanged() = 0;

    // ---- places and services ----
    virtual std::string ProgramDirectory() const = 0;
    virtual std::string DataDirectory() const = 0;
    virtual IDialUp* DialUp() = 0;  // null: no dial-up service on this machine
    // The Ticker Bar page when the ticker is built; null leaves its place out.
    virtual CPropertyPage* CreateTickerPage() { return nullptr; }

    // ---- the sheet ----
    // Writes every setting to the settings file (after OK).
    virtual void SaveSettings() = 0;
    // Runs a modal dialog as the frame's other dialogs run, so the scheduler knows.
    virtual int RunModal(const std::function<int()>& dialog) { return dialog(); }
    virtual void ShowHelp(const QString& topic) = 0;

    // Messages and questions of the pages; message boxes unless overridden.
    enum class MessageIcon {
        None,
        Information,
        Warning,
        Error
    };
    virtual void ShowMessage(QWidget* parent, const QString& text, MessageIcon icon);
    virtual bool AskYesNo(QWidget* parent, const QString& text);
    // The file pickers of the pages; QFileDialog unless overridden. Empty: cancelled.
    virtual QString ChooseDirectory(QWidget* parent, const QString& start);
    virtual QString ChooseSoundFile(QWidget* parent, const QString& start);
};

}  // namespace tickora
