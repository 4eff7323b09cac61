// The Secret Service store against a real keyring. tools/keyring-test.sh runs these with
// TICKORA_KEYRING_TEST=1 inside a private D-Bus session with its own gnome-keyring-daemon, so
// the user's own keyring is never touched; elsewhere they skip.
#include "platform/SecretServiceStore.h"

#include "model/Base64.h"
#include "platform/SecretSettings.h"
#include "tests/support/TestWait.h"

#include <QElapsedTimer>
#include <QUuid>
#include <cstdlib>
#include <gtest/gtest.h>

namespace tickora {
namespace {

// Runs the credential store against a live keyring when the environment flag is exactly 1, and
// skips those tests otherwise. The store answers through callbacks, so ReadNow, WriteNow and
// RemoveNow start a request, wait until its callback has filled an Answer and hand the outcome
// back as a plain value. The tests cover a round trip, a second run reading what the first one
// moved into the keyring, and a store that gives up. The last test needs the opposite condition, a
// process that has not talked to a keyring yet.
bool PrivateKeyringRunning()
{
    const char* flag = std::getenv("TICKORA_KEYRING_TEST");
    return flag != nullptr && std::string(flag) == "1";
}

// A service name of its own per run, so runs never see each other's secrets.
QString TestService()
{
    return QStringLiteral("TickoraTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Unavailable and an empty secret are what a helper returns when its wait runs out, so a missing
// answer cannot look like success.
struct Answer {
    bool bDone = false;
    CredentialResult result = CredentialResult::Unavailable;
    std::string secret;
};

Answer ReadNow(ICredentialStore& store, const std::string& key)
{
    Answer a;
    // The callback writes to the local Answer by reference, and WaitUntil allows up to 15 seconds
    // for that to happen.
    store.Read(key, [&a](CredentialResult r, const std::string& s) { a = {true, r, s}; });
    EXPECT_TRUE(WaitUntil([&a] { return a.bDone; }, 15000)) << "read " << key;
    return a;
}

CredentialResult WriteNow(ICredentialStore& store, const std::string& key, const std::string& s)
{
    Answer a;
    store.Write(key, s, [&a](CredentialResult r) { a = {true, r, {}}; });
    EXPECT_TRUE(WaitUntil([&a] { return a.bDone; }, 15000)) << "write " << key;
    return a.result;
}

CredentialResult RemoveNow(ICredentialStore& store, const std::string& key)
{
    Answer a;
    store.Remove(key, [&a](CredentialResult r) { a = {true, r, {}}; });
    EXPECT_TRUE(WaitUntil([&a] { return a.bDone; }, 15000)) << "remove " << key;
    return a.result;
}

class SecretServiceStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the bodies need no check of their
        // own.
        if (!CSecretServiceStore::IsBuiltIn())
            GTEST_SKIP() << "built without QtKeychain";
        if (!PrivateKeyringRunning())
            GTEST_SKIP() << "needs the private keyring of tools/keyring-test.sh";
    }
};

TEST_F(SecretServiceStoreTest, SecretsRoundTripExactlyAndCanBeRemoved)
{
    CSecretServiceStore store(TestService());
    // The length 11 is needed because the text holds a NUL: without it the string would end after
    // 8 bytes and the test would miss the rest.
    const std::string secret("p\xE9ss:\x80 w\0rd", 11);  // Windows-1252 bytes and a NUL
    EXPECT_EQ(ReadNow(store, "pss8").result, CredentialResult::NotFound);
    EXPECT_EQ(WriteNow(store, "pss8", secret), CredentialResult::Ok);
    // A write at close: nothing but the exit wait lets it finish.
    store.Write("pps1", "other", {});
    // Write has only started the job and nothing has waited for it since, so it still counts as
    // pending.
    EXPECT_EQ(store.PendingJobs(), 1);
    EXPECT_TRUE(store.FinishPending(15000));

    Answer a = ReadNow(store, "pss8");
    EXPECT_EQ(a.result, CredentialResult::Ok);
    EXPECT_EQ(a.secret, secret);
    EXPECT_EQ(ReadNow(store, "pps1").secret, "other") << "keys are separate";

    EXPECT_EQ(RemoveNow(store, "pss8"), CredentialResult::Ok);
    EXPECT_EQ(ReadNow(store, "pss8").result, CredentialResult::NotFound);
    EXPECT_EQ(RemoveNow(store, "pps1"), CredentialResult::Ok);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.PendingJobs(), 0);
}

TEST_F(SecretServiceStoreTest, ASecondRunReadsWhatTheFirstSaved)
{
    const QString service = TestService();
    CMemorySettingsStore file;
    file.WriteString("ras_password", Base64Encode("dial pw"));  // an earlier version's value
    {
        // The session store owns the keyring store, and the layer is built on it and the file.
        // Leaving this block ends the first run, while file and keyring keep their contents.
        CSessionCredentialStore keyring(std::make_unique<CSecretServiceStore>(service));
        CSecretSettings layer(keyring, file);
        CSettings settings;
        settings.m_bRasSavePassword = true;
        struct NoServers : IQuoteServerSettings {
            int GetServerCount() const override { return 0; }
            int GetServerId(int) const override { return 0; }
            bool IsServerEnabled(int) const override { return false; }
            void SetServerEnabled(int, bool) override {}
            void SetServerPosition(int, int) override {}
            std::string GetServerCredential(int) const override { return {}; }
            void SetServerCredential(int, std::string) override {}
        } servers;
        layer.Load(settings, servers);
        // The password is usable straight after Load; the marker replaces the file's text later,
        // so that needs a wait.
        EXPECT_EQ(settings.m_strRasPassword, "dial pw");
        ASSERT_TRUE(WaitUntil(
            [&file] {
                return file.ReadString("ras_password") == std::string(kStoredCredentialMarker);
            },
            15000))
            << "migrated once the keyring confirmed";
        EXPECT_TRUE(keyring.IsPersistent());
    }
    CSecretServiceStore next(service);
    EXPECT_EQ(ReadNow(next, "ras_password").secret, "dial pw");
    RemoveNow(next, "ras_password");
}

TEST_F(SecretServiceStoreTest, AKeyringThatDoesNotAnswerInTimeIsGivenUpForTheSession)
{
    // A zero time limit expires before any D-Bus answer can arrive.
    CSecretServiceStore store(TestService(), 0);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(ReadNow(store, "pss8").result, CredentialResult::Unavailable);
    EXPECT_FALSE(store.IsPersistent());
    // From now on nothing waits at all.
    Answer a;
    store.Write("pss8", "x", [&a](CredentialResult r) { a = {true, r, {}}; });
    // The callback has already run when Write returns, which is why no WaitUntil is used here.
    EXPECT_TRUE(a.bDone);
    EXPECT_EQ(a.result, CredentialResult::Unavailable);
    EXPECT_EQ(store.PendingJobs(), 0) << "a job given up is not waited for at exit";
}

TEST(SecretServiceStoreNoBus, NoSessionBusMeansUnavailableWithoutWaiting)
{
    if (!CSecretServiceStore::IsBuiltIn())
        GTEST_SKIP() << "built without QtKeychain";
    if (PrivateKeyringRunning())
        GTEST_SKIP() << "this process already talks to a keyring";
    // Before anything in this process connects to D-Bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tickora-test-bus", 1);
    // The store's own limit of 5 seconds is shorter than the 15 seconds ReadNow waits, so a
    // request that runs into the limit is still answered before the helper gives up.
    CSessionCredentialStore store(std::make_unique<CSecretServiceStore>(TestService(), 5000));
    Answer a = ReadNow(store, "pss8");
    EXPECT_EQ(a.result, CredentialResult::Unavailable);
    EXPECT_FALSE(store.IsPersistent());
}

}  // namespace
}  // namespace tickora
