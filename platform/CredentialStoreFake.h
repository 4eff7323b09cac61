// A credential store for tests: a map, with answers held back until the test releases them
// (to show what happens while a keyring is slow) and a switch that makes it unavailable.
#pragma once

#include "platform/CredentialStore.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tickora {

class CFakeCredentialStore : public ICredentialStore {
public:
    bool m_bDeferred = false;  // hold answers until Release()
    bool m_bAvailable = true;  // false: every call is Unavailable, nothing is kept
    bool m_bPersistent = true;
    std::map<std::string, std::string> m_secrets;
    std::vector<std::string> m_log;  // "read pss8", "write pps1", "remove ras_password"

    void Read(const std::string& key, ReadCallback done) override
    {
        m_log.push_back("read " + key);
        Answer([this, key, done] {
            if (!m_bAvailable)
                return done(CredentialResult::Unavailable, {});
            auto it = m_secrets.find(key);
            if (it == m_secrets.end())
                return done(CredentialResult::NotFound, {});
            done(CredentialResult::Ok, it->second);
        });
    }
    void Write(const std::string& key, const std::string& secret, DoneCallback done) override
    {
        m_log.push_back("write " + key);
        Answer([this, key, secret, done] {
            if (m_bAvailable)
                m_secrets[key] = secret;
            if (done)
                done(m_bAvailable ? CredentialResult::Ok : CredentialResult::Unavailable);
        });
    }
    void Remove(const std::string& key, DoneCallback done) override
    {
        m_log.push_back("remove " + key);
        Answer([this, key, done] {
            CredentialResult r = CredentialResult::Unavailable;
            if (m_bAvailable)
                r = m_secrets.erase(key) ? CredentialResult::Ok : CredentialResult::NotFound;
            if (done)
                done(r);
        });
    }
    bool IsPersistent() const override { return m_bAvailable && m_bPersistent; }

    // Answers every held-back call, in order (answers may queue more).
    void Release()
    {
        while (!m_pending.empty()) {
            auto next = std::move(m_pending.front());
            m_pending.pop_front();
            next();
        }
    }
    std::size_t Pending() const { return m_pending.size(); }

private:
    void Answer(std::function<void()> answer)
    {
        if (m_bDeferred)
            m_pending.push_back(std::move(answer));
        else
            answer();
    }

    std::deque<std::function<void()>> m_pending;
};

}  // namespace tickora
