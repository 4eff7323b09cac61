// Saved passwords in the desktop keyring through the Secret Service (QtKeychain, never its
// clear-text fallback). Each job is bounded in time: a keyring that does not answer (a hung
// daemon, an unlock prompt nobody can see) counts as unavailable, and from then on every call
// reports that at once, so the program never waits on it again.
#pragma once

#include "platform/CredentialStore.h"

#include <QObject>
#include <QString>
#include <memory>

namespace tickora {

class CSecretServiceStore : public QObject, public ICredentialStore {
    Q_OBJECT
public:
    // Long enough for a person to answer an unlock prompt.
    static constexpr int kDefaultTimeoutMs = 30000;

    // service: the name the keyring files the secrets under.
    explicit CSecretServiceStore(QString service = QStringLiteral("Tickora"),
                                 int timeoutMs = kDefaultTimeoutMs, QObject* parent = nullptr);
    ~CSecretServiceStore() override;

    void Read(const std::string& key, ReadCallback done) override;
    void Write(const std::string& key, const std::string& secret, DoneCallback done) override;
    void Remove(const std::string& key, DoneCallback done) override;
    bool IsPersistent() const override { return !m_bGivenUp; }

    // Whether the keyring library was built in; without it every call is Unavailable.
    static bool IsBuiltIn();

    int PendingJobs() const { return m_nPending; }
    // Runs the event loop until every job has answered or timeoutMs passed. Only for the end
    // of the program (after the main window closed), never while the user works.
    bool FinishPending(int timeoutMs) override;

private:
    enum class Op {
        Read,
        Write,
        Remove
    };
    void Run(Op op, const std::string& key, const std::string& secret, ReadCallback done);

    QString m_service;
    int m_timeoutMs;
    int m_nPending = 0;
    bool m_bGivenUp = false;
};

// The program's credential store: the Secret Service, falling back to the session store when
// it does not answer; notice receives the text that says so.
std::unique_ptr<ICredentialStore>
CreateProgramCredentialStore(CSessionCredentialStore::NoticeCallback notice);

}  // namespace tickora
