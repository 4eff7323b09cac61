// The Secret Service credential store over QtKeychain jobs, each with its own time limit.
#include "platform/SecretServiceStore.h"

#include "platform/Codec.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <memory>

#ifdef TICKORA_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

namespace tickora {

CSecretServiceStore::CSecretServiceStore(QString service, int timeoutMs, QObject* parent)
    : QObject(parent), m_service(std::move(service)), m_timeoutMs(timeoutMs)
{}

CSecretServiceStore::~CSecretServiceStore() = default;

bool CSecretServiceStore::IsBuiltIn()
{
#ifdef TICKORA_HAVE_KEYCHAIN
    return true;
#else
    return false;
#endif
}

void CSecretServiceStore::Read(const std::string& key, ReadCallback done)
{
    Run(Op::Read, key, {}, std::move(done));
}

void CSecretServiceStore::Write(const std::string& key, const std::string& secret,
                                DoneCallback done)
{
    // Run calls its callback unchecked, so this wrapper is what lets a caller pass an empty done.
    Run(Op::Write, key, secret, [done = std::move(done)](CredentialResult r, const std::string&) {
        if (done)
            done(r);
    });
}

void CSecretServiceStore::Remove(const std::string& key, DoneCallback done)
{
    Run(Op::Remove, key, {}, [done = std::move(done)](CredentialResult r, const std::string&) {
        if (done)
            done(r);
    });
}

#ifdef TICKORA_HAVE_KEYCHAIN

void CSecretServiceStore::Run(Op op, const std::string& key, const std::string& secret,
                              ReadCallback done)
{
    // Answers before Run returns, so a caller must be ready for done to run inside its own call.
    if (m_bGivenUp) {
        done(CredentialResult::Unavailable, {});
        return;
    }

    QKeychain::Job* job = nullptr;
    switch (op) {
    case Op::Read:
        job = new QKeychain::ReadPasswordJob(m_service);
        break;
    case Op::Write: {
        auto* write = new QKeychain::WritePasswordJob(m_service);
        // The explicit size keeps NUL bytes in the secret; reading goes through binaryData to
        // match.
        write->setBinaryData(QByteArray(secret.data(), static_cast<qsizetype>(secret.size())));
        job = write;
        break;
    }
    case Op::Remove:
        job = new QKeychain::DeletePasswordJob(m_service);
        break;
    }
    // Never the library's clear-text fallback file.
    job->setInsecureFallback(false);
    // A job that never answers must not be deleted under the keyring library's feet; it
    // deletes itself if it ever finishes.
    job->setAutoDelete(true);
    job->setKey(FromAnsi(key));

    // One answer per call: from the job, or from the timer, whichever comes first.
    auto answered = std::make_shared<bool>(false);
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    ++m_nPending;
    // Both connections hold a copy of finish, and the shared flag makes the copies agree. If the
    // timer fires first, m_nPending goes from 1 to 0 and a late job stops at the flag, so the
    // count never reaches -1 and the deleted timer is not touched. The count drops before done
    // runs, so done may start another call.
    auto finish = [this, answered, timer, done](CredentialResult r, const std::string& s) {
        if (*answered)
            return;
        *answered = true;
        --m_nPending;
        timer->stop();
        timer->deleteLater();
        done(r, s);
    };
    connect(timer, &QTimer::timeout, this, [this, finish] {
        // Set before finish, so that done already sees IsPersistent() as false. Nothing resets it
        // while the store lives.
        m_bGivenUp = true;
        finish(CredentialResult::Unavailable, {});
    });
    // With this as the context, a job that outlives the store calls nothing here. op is captured
    // because the cast below holds only for a read job.
    connect(job, &QKeychain::Job::finished, this, [finish, op](QKeychain::Job* j) {
        switch (j->error()) {
        case QKeychain::NoError: {
            std::string s;
            if (op == Op::Read) {
                const QByteArray bytes = static_cast<QKeychain::ReadPasswordJob*>(j)->binaryData();
                s.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            }
            finish(CredentialResult::Ok, s);
            break;
        }
        // Kept apart from Unavailable because CSecretSettings stops waiting for a secret that is
        // not found, but keeps its marker for one that is unavailable.
        case QKeychain::EntryNotFound:
            finish(CredentialResult::NotFound, {});
            break;
        // Other errors fail this call alone; m_bGivenUp stays unset, so the next call tries the
        // keyring again.
        default:
            finish(CredentialResult::Unavailable, {});
            break;
        }
    });
    timer->start(m_timeoutMs);
    job->start();
}

#else

void CSecretServiceStore::Run(Op, const std::string&, const std::string&, ReadCallback done)
{
    // IsPersistent() therefore turns false with the first call, not at construction.
    m_bGivenUp = true;
    done(CredentialResult::Unavailable, {});
}

#endif

// Job answers arrive as events, so a nested loop runs while a 10 ms timer watches the count. True
// means that no answer is outstanding, not that each job succeeded: a job that timed out has left
// the count too.
bool CSecretServiceStore::FinishPending(int timeoutMs)
{
    if (m_nPending == 0)
        return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
        if (m_nPending == 0)
            loop.quit();
    });
    limit.start(timeoutMs);
    poll.start(10);
    loop.exec();
    return m_nPending == 0;
}

std::unique_ptr<ICredentialStore>
CreateProgramCredentialStore(CSessionCredentialStore::NoticeCallback notice)
{
    // The store gets no QObject parent, which leaves the unique_ptr as its one owner.
    return std::make_unique<CSessionCredentialStore>(std::make_unique<CSecretServiceStore>(),
                                                     std::move(notice));
}

}  // namespace tickora
