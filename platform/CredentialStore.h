// Where saved passwords live instead of the settings file: the desktop's Secret Service
// keyring, or, when none runs, memory for this session only. Never a clear-text file.
//
// Operations are asynchronous (a keyring may take a while, or ask the user to unlock it); the
// callback runs on the GUI thread, possibly before the call returns. Keys are the settings value
// names the secrets used to be stored under ("pss8", "pps1", "ras_password").
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tickora {

enum class CredentialResult {
    Ok,
    NotFound,     // the store works but holds nothing under the key
    Unavailable,  // no keyring answered: nothing was kept permanently
};

class ICredentialStore {
public:
    using ReadCallback = std::function<void(CredentialResult, const std::string& secret)>;
    using DoneCallback = std::function<void(CredentialResult)>;

    virtual ~ICredentialStore() = default;

    virtual void Read(const std::string& key, ReadCallback done) = 0;
    virtual void Write(const std::string& key, const std::string& secret, DoneCallback done) = 0;
    virtual void Remove(const std::string& key, DoneCallback done) = 0;

    // False while secrets are kept for this session only.
    virtual bool IsPersistent() const = 0;

    // For the end of the program: lets outstanding writes finish, waiting at most timeoutMs,
    // so that a password saved at close is not lost. True when nothing is left.
    virtual bool FinishPending(int timeoutMs) { return true; }
};

// Secrets in memory: the session-only fallback, and the store of tests.
class CMemoryCredentialStore : public ICredentialStore {
public:
    void Read(const std::string& key, ReadCallback done) override;
    void Write(const std::string& key, const std::string& secret, DoneCallback done) override;
    void Remove(const std::string& key, DoneCallback done) override;
    bool IsPersistent() const override { return false; }

    const std::map<std::string, std::string>& Secrets() const { return m_secrets; }

private:
    std::map<std::string, std::string> m_secrets;
};

// The program's store: a permanent store (the Secret Service) while it answers; from the first
// time it does not, secrets are kept in memory for the rest of the session and the notice hook
// says so once. Every secret read or written is also kept in memory, so a keyring that goes
// away mid-session loses nothing the program already had.
class CSessionCredentialStore : public ICredentialStore {
public:
    using NoticeCallback = std::function<void(const std::string& text)>;

    explicit CSessionCredentialStore(std::unique_ptr<ICredentialStore> permanent,
                                     NoticeCallback notice = {});
    ~CSessionCredentialStore() override;

    void Read(const std::string& key, ReadCallback done) override;
    void Write(const std::string& key, const std::string& secret, DoneCallback done) override;
    void Remove(const std::string& key, DoneCallback done) override;
    bool IsPersistent() const override { return m_permanent != nullptr; }
    bool FinishPending(int timeoutMs) override;

    // The text the notice hook receives when the session fallback starts.
    static const char* const kSessionOnlyNotice;

private:
    void FallBack();

    std::unique_ptr<ICredentialStore> m_permanent;  // null once it failed
    std::unique_ptr<ICredentialStore> m_retired;
    CMemoryCredentialStore m_session;
    NoticeCallback m_notice;
    std::shared_ptr<bool> m_alive;
};

}  // namespace tickora
