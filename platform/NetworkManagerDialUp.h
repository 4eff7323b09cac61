// Dial-up over NetworkManager's command-line client. Every nmcli run is a QProcess with an
// argument list (never a shell), so no entry name can change the command. The password goes
// to nmcli in a private 0600 file, never on the command line where any user could read it.
// States come from one background query at a time.
#pragma once

#include "platform/DialUp.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <map>
#include <memory>

#include <QProcess>
#include <functional>

class QTemporaryFile;

namespace tickora {

class CNetworkManagerDialUp final : public QObject, public IDialUp {
    Q_OBJECT
public:
    // program: the nmcli to run (found on PATH when empty).
    explicit CNetworkManagerDialUp(QString program = {}, QObject* parent = nullptr);
    ~CNetworkManagerDialUp() override;

    bool IsAvailable() const override { return m_available; }
    int Dial(const std::string& entry, const std::string& user,
             const std::string& password) override;
    int HangUp() override;
    bool HoldsConnection() const override { return !m_dialled.empty(); }
    void Poll() override;
    bool IsActive(const std::string& entry) const override;
    bool IsConnected(const std::string& entry) const override;
    std::vector<std::string> Entries() const override;
    std::string ErrorText(int error) const override;
    void ListEntries(ListCallback done) override;
    bool CanEditEntries() const override { return !m_editor.isEmpty(); }
    bool EditEntry(const std::string& id, std::function<void()> finished) override;
    bool CreateEntry(std::function<void()> finished) override;

    // The connection editor to start (nm-connection-editor on PATH unless set).
    void SetEditorProgram(QString program) { m_editor = std::move(program); }

    // How long nmcli itself waits for a connection before it gives up, in seconds.
    void SetDialWaitSeconds(int seconds) { m_waitSeconds = seconds; }
    bool IsPolling() const { return m_poll != nullptr; }

    // One line of `nmcli -t` output split at unescaped ':' ("\:" and "\\" unescaped).
    static std::vector<std::string> SplitTerseLine(const std::string& line);

private:
    QProcess* Run(const QStringList& arguments);
    bool StartEditor(const QStringList& arguments, std::function<void()> finished);
    void OnPollFinished(int exitCode);
    void OnDialFinished(int exitCode);

    QString m_program;
    QString m_editor;
    bool m_available = false;
    int m_waitSeconds = 120;
    std::map<std::string, std::string> m_states;  // entry -> "activated", "activating", "" ...
    std::vector<std::string> m_entries;
    std::string m_dialled;  // the entry this program dialled; empty when none
    std::string m_lastError;
    QPointer<QProcess> m_poll;
    QPointer<QProcess> m_dial;
    std::unique_ptr<QTemporaryFile> m_secrets;
};

}  // namespace tickora
