// The in-memory credential store and the session store that falls back to it.
#include "platform/CredentialStore.h"

namespace tickora {

// The answer is given before Read returns, and done must not be empty, unlike in Write and Remove.
void CMemoryCredentialStore::Read(const std::string& key, ReadCallback done)
{
    auto it = m_secrets.find(key);
    if (it == m_secrets.end())
        done(CredentialResult::NotFound, {});
    else
        done(CredentialResult::Ok, it->second);
}

void CMemoryCredentialStore::Write(const std::string& key, const std::string& secret,
                                   DoneCallback done)
{
    m_secrets[key] = secret;
    if (done)
        done(CredentialResult::Ok);
}

void CMemoryCredentialStore::Remove(const std::string& key, DoneCallback done)
{
    const bool bFound = m_secrets.erase(key) != 0;
    if (done)
        done(bFound ? CredentialResult::Ok : CredentialResult::NotFound);
}

const char* const CSessionCredentialStore::kSessionOnlyNotice =
    "The system keyring is not available; saved passwords are kept only until Tickora closes.";

// With a null permanent store the session starts in memory only, and no notice is given.
CSessionCredentialStore::CSessionCredentialStore(std::unique_ptr<ICredentialStore> permanent,
                                                 NoticeCallback notice)
    : m_permanent(std::move(permanent)),
      m_notice(std::move(notice)),
      m_alive(std::make_shared<bool>(true))
{}

// m_alive is declared last and so destroyed first. A store that answers while it is being
// destroyed then finds the token expired and does not touch this object.
CSessionCredentialStore::~CSessionCredentialStore() = default;

void CSessionCredentialStore::FallBack()
{
    // Several calls may be waiting when the keyring fails; the first failure moves the store away
    // and the later ones stop here, so the notice comes once.
    if (!m_permanent)
        return;
    // Called from inside the permanent store's callback, so it is retired, not destroyed.
    m_retired = std::move(m_permanent);
    if (m_notice)
        m_notice(kSessionOnlyNotice);
}

bool CSessionCredentialStore::FinishPending(int timeoutMs)
{
    bool bDone = true;
    for (ICredentialStore* store : {m_permanent.get(), m_retired.get()}) {
        // The store is asked before bDone is tested, so an earlier false does not skip it. A store
        // that has been retired may still have writes under way.
        if (store != nullptr)
            bDone = store->FinishPending(timeoutMs) && bDone;
    }
    return bDone;
}

void CSessionCredentialStore::Read(const std::string& key, ReadCallback done)
{
    if (!m_permanent) {
        m_session.Read(key, std::move(done));
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    m_permanent->Read(key, [this, alive, key, done = std::move(done)](CredentialResult r,
                                                                      const std::string& secret) {
        // The answer can come after this object is gone, so the token is tested before any member
        // is used.
        if (alive.expired())
            return;
        if (r == CredentialResult::Ok)
            m_session.Write(key, secret, {});
        if (r == CredentialResult::Unavailable) {
            FallBack();
            // What this session already had is still good.
            m_session.Read(key, [&done](CredentialResult rs, const std::string& s) {
                // A secret missing from memory is reported as Unavailable, not NotFound, since the
                // keyring could not be asked.
                done(rs == CredentialResult::Ok ? rs : CredentialResult::Unavailable, s);
            });
            return;
        }
        done(r, secret);
    });
}

void CSessionCredentialStore::Write(const std::string& key, const std::string& secret,
                                    DoneCallback done)
{
    // Kept in memory first, so the secret can be read this session even if the permanent write
    // fails. Unavailable therefore means not saved for good, not lost.
    m_session.Write(key, secret, {});
    if (!m_permanent) {
        if (done)
            done(CredentialResult::Unavailable);
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    m_permanent->Write(key, secret, [this, alive, done = std::move(done)](CredentialResult r) {
        if (alive.expired())
            return;
        if (r != CredentialResult::Ok) {
            FallBack();
            r = CredentialResult::Unavailable;
        }
        if (done)
            done(r);
    });
}

void CSessionCredentialStore::Remove(const std::string& key, DoneCallback done)
{
    m_session.Remove(key, {});
    if (!m_permanent) {
        if (done)
            done(CredentialResult::Unavailable);
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    m_permanent->Remove(key, [this, alive, done = std::move(done)](CredentialResult r) {
        if (alive.expired())
            return;
        // NotFound is an ordinary answer from a working keyring and does not end its use.
        if (r == CredentialResult::Unavailable)
            FallBack();
        if (done)
            done(r);
    });
}

}  // namespace tickora
