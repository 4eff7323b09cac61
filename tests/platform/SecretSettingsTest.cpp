// Saved credentials: the settings file only ever holds the marker, earlier versions' values are
// read and moved into the keyring, and a slow or missing keyring never loses a password.
#include "platform/SecretSettings.h"

#include "model/Base64.h"
#include "platform/CredentialStoreFake.h"
#include "platform/QtSettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tickora {
namespace {

// Tests how saved passwords travel between the settings file, the keyring and the fields of the
// running program. Load takes a stored text as an earlier value or as a marker and fills the
// fields; Save brings file and keyring in line with the fields. The fake keyring can be switched
// off or made to hold its answers until Release, which lets a test place a Save or an edit between
// question and answer. Servers stands in for the list of quote services, and the last tests cover
// the session store that falls back to memory.
class Servers : public IQuoteServerSettings {
public:
    Servers()
    {
        // The ids are not sorted, so a position cannot pass for an id: position 0 is id 8,
        // position 1 is id 3.
        for (int id : {8, 3, 5})
            m_list.push_back({id, {}});
    }
    int GetServerCount() const override { return static_cast<int>(m_list.size()); }
    int GetServerId(int nPos) const override { return m_list.at(nPos).first; }
    bool IsServerEnabled(int) const override { return true; }
    void SetServerEnabled(int, bool) override {}
    void SetServerPosition(int a, int b) override { std::swap(m_list.at(a), m_list.at(b)); }
    std::string GetServerCredential(int nPos) const override { return m_list.at(nPos).second; }
    void SetServerCredential(int nPos, std::string s) override { m_list.at(nPos).second = s; }
    // The interface goes by position, the tests by service id. The returned reference lets them
    // set or clear a credential in place, and an unknown id throws instead of adding an entry.
    std::string& Credential(int nId)
    {
        for (auto& e : m_list)
            if (e.first == nId)
                return e.second;
        throw std::out_of_range("no service");
    }
    std::vector<std::pair<int, std::string>> m_list;
};

const std::string kMarker(kStoredCredentialMarker);
const std::string kBasic = Base64Encode("user:s3cret");  // a Basic credential text

class SecretSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_settings.m_bRasSavePassword = true;
        m_settings.m_bProxySavePass = true;
        m_settings.m_bQuoteServerSavePass = true;
    }
    // Loads with a fresh layer, as a new run of the program does.
    void Load()
    {
        // m_store and m_keyring outlive the layer, as the file and the keyring outlive a run. What
        // the old layer remembered is gone with it.
        m_layer = std::make_unique<CSecretSettings>(m_keyring, m_store);
        m_layer->onFilled = [this](const std::string& name) { m_filled.push_back(name); };
        m_layer->Load(m_settings, m_servers);
    }
    std::string File(const std::string& name) const
    {
        // Tells a name that is not stored from one stored as an empty text, which the tests treat
        // as different outcomes.
        return m_store.ReadString(name).value_or("<absent>");
    }
    // No stored text anywhere may be a secret or decode to one.
    void ExpectNoClearSecretIn(const std::vector<std::string>& secrets) const
    {
        for (const auto& [key, value] : m_store.Values()) {
            if (!std::holds_alternative<std::string>(value))
                continue;
            const std::string& text = std::get<std::string>(value);
            for (const std::string& secret : secrets) {
                // Two checks, since Base64 hides the clear text from a search: "dial pw" encodes
                // to ZGlhbCBwdw== and shows up only when decoded. Text that is not Base64 decodes
                // to nothing and so differs from the secret.
                EXPECT_EQ(text.find(secret), std::string::npos) << key.second;
                EXPECT_NE(Base64Decode(text), secret) << key.second;
            }
        }
    }

    CMemorySettingsStore m_store;
    CFakeCredentialStore m_keyring;
    CSettings m_settings;
    Servers m_servers;
    std::unique_ptr<CSecretSettings> m_layer;
    std::vector<std::string> m_filled;
};

TEST(CredentialMarker, CannotBeMistakenForAnEarlierValue)
{
    // The marker is {keyring}, 9 characters: 9 modulo 4 is 1, a length padded Base64 cannot have,
    // and the braces lie outside its alphabet. Either would be enough to tell it from an earlier
    // value.
    EXPECT_EQ(Base64Decode(kStoredCredentialMarker), std::nullopt);
    EXPECT_NE(kStoredCredentialMarker.size() % 4, 0u);
    EXPECT_NE(kStoredCredentialMarker.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string_view::npos);
}

TEST_F(SecretSettingsTest, EarlierValuesAreReadMovedIntoTheKeyringAndReplacedByTheMarker)
{
    m_store.WriteString("ras_password", Base64Encode("dial pw"));
    m_store.WriteString("pps1", kBasic);
    m_store.WriteString("pss3", Base64Encode("svc:pw"));
    Load();

    EXPECT_EQ(m_settings.m_strRasPassword, "dial pw") << "the dial password was Base64";
    EXPECT_EQ(m_settings.m_strProxyCredential, kBasic) << "Basic credentials were kept as is";
    EXPECT_EQ(m_servers.Credential(3), Base64Encode("svc:pw"));
    EXPECT_EQ(m_keyring.m_secrets["ras_password"], "dial pw");
    EXPECT_EQ(m_keyring.m_secrets["pps1"], kBasic);
    EXPECT_EQ(m_keyring.m_secrets["pss3"], Base64Encode("svc:pw"));
    for (const char* name : {"ras_password", "pps1", "pss3"})
        EXPECT_EQ(File(name), kMarker) << name;
    ExpectNoClearSecretIn({"dial pw", "s3cret", "svc:pw"});

    // The next run finds the markers and reads the keyring.
    CSettings next;
    next.m_bRasSavePassword = next.m_bProxySavePass = next.m_bQuoteServerSavePass = true;
    // The fresh settings and the cleared service wipe the loaded secrets from memory, so what the
    // second Load fills in must come from the keyring.
    m_settings = next;
    m_servers.Credential(3).clear();
    Load();
    EXPECT_EQ(m_settings.m_strRasPassword, "dial pw");
    EXPECT_EQ(m_settings.m_strProxyCredential, kBasic);
    EXPECT_EQ(m_servers.Credential(3), Base64Encode("svc:pw"));
}

TEST_F(SecretSettingsTest, WithoutAKeyringEarlierValuesStayAsTheyWereAndNothingNewIsClear)
{
    m_keyring.m_bAvailable = false;
    m_store.WriteString("ras_password", Base64Encode("dial pw"));
    m_store.WriteString("pps1", kBasic);
    Load();
    EXPECT_EQ(m_settings.m_strRasPassword, "dial pw");
    EXPECT_EQ(m_settings.m_strProxyCredential, kBasic);

    // Saving the same values must not lose them (a marker would point at nothing)...
    m_layer->Save(m_settings, m_servers);
    // The fields equal what the earlier texts stand for, so Save leaves those texts alone even
    // though no keyring holds the values.
    EXPECT_EQ(File("ras_password"), Base64Encode("dial pw"));
    EXPECT_EQ(File("pps1"), kBasic);

    // ...but a changed one is never written in any readable form.
    m_settings.m_strRasPassword = "new dial pw";
    m_servers.Credential(8) = Base64Encode("other:pw2");
    m_layer->Save(m_settings, m_servers);
    // The changed password is in neither place: the file gets a marker instead of the old text,
    // and the keyring could not take it. pss8 had no entry before and gets a marker as well.
    EXPECT_EQ(File("ras_password"), kMarker);
    EXPECT_EQ(File("pss8"), kMarker);
    ExpectNoClearSecretIn({"new dial pw", "other:pw2"});
}

TEST_F(SecretSettingsTest, ADamagedEarlierDialPasswordIsNoPasswordAndIsKept)
{
    m_store.WriteString("ras_password", "abc");  // not Base64
    Load();
    EXPECT_EQ(m_settings.m_strRasPassword, "");
    EXPECT_TRUE(m_keyring.m_secrets.empty());
    m_layer->Save(m_settings, m_servers);
    // The field is empty because decoding failed, not because the password was cleared, so the
    // unreadable text stays. Over a marker with no secret behind it, the same empty field is saved
    // as an empty text.
    EXPECT_EQ(File("ras_password"), "abc");
}

TEST_F(SecretSettingsTest, KeyringAnswersFillEmptyFieldsLaterAndASaveMeanwhileLosesNothing)
{
    m_keyring.m_secrets = {{"ras_password", "dial pw"}, {"pps1", kBasic}, {"pss5", "c3ZjOjU="}};
    for (const char* name : {"ras_password", "pps1", "pss5"})
        m_store.WriteString(name, kMarker);
    m_keyring.m_bDeferred = true;
    Load();
    EXPECT_EQ(m_settings.m_strRasPassword, "") << "nothing waits for the keyring";
    // These are the names whose answer is outstanding. Save needs that distinction: an empty field
    // here means "not known yet", and treating it as cleared would erase the three secrets.
    EXPECT_EQ(m_layer->Unresolved().size(), 3u);

    // The program closes before the keyring answered: markers and secrets stay.
    m_layer->Save(m_settings, m_servers);
    m_keyring.Release();
    for (const char* name : {"ras_password", "pps1", "pss5"})
        EXPECT_EQ(File(name), kMarker) << name;
    EXPECT_EQ(m_keyring.m_secrets.size(), 3u);

    // The answers fill the fields once they come.
    EXPECT_EQ(m_settings.m_strRasPassword, "dial pw");
    EXPECT_EQ(m_servers.Credential(5), "c3ZjOjU=");
    EXPECT_EQ(m_filled, (std::vector<std::string>{"ras_password", "pps1", "pss5"}));
}

TEST_F(SecretSettingsTest, AnEditBeforeTheAnswerWins)
{
    m_keyring.m_secrets = {{"pps1", kBasic}};
    m_store.WriteString("pps1", kMarker);
    m_keyring.m_bDeferred = true;
    Load();
    m_settings.m_strProxyCredential = Base64Encode("new:proxy");
    m_keyring.Release();
    // An answer fills a field only while it is empty; this one is dropped, and onFilled is not
    // called for it.
    EXPECT_EQ(m_settings.m_strProxyCredential, Base64Encode("new:proxy"));
    EXPECT_TRUE(m_filled.empty());
}

TEST_F(SecretSettingsTest, MarkersWithNothingBehindThemGiveNoCredential)
{
    m_store.WriteString("ras_password", kMarker);
    m_store.WriteString("pss8", kMarker);
    Load();
    EXPECT_EQ(m_settings.m_strRasPassword, "") << "the marker is never taken as a password";
    EXPECT_EQ(m_servers.Credential(8), "");
    // Not found is a final answer, so nothing stays outstanding, unlike with a keyring that cannot
    // be reached.
    EXPECT_TRUE(m_layer->Unresolved().empty());
    // An empty dial password then clears the stale marker, as an empty password always did.
    m_layer->Save(m_settings, m_servers);
    EXPECT_EQ(File("ras_password"), "");
}

TEST_F(SecretSettingsTest, AnUnavailableKeyringKeepsItsMarkers)
{
    m_store.WriteString("ras_password", kMarker);
    m_keyring.m_bAvailable = false;
    Load();
    m_layer->Save(m_settings, m_servers);
    // Compare the test above: the field is empty in both, but here the keyring gave no answer
    // about the secret, so Save must not take the empty field for a cleared password.
    EXPECT_EQ(File("ras_password"), kMarker) << "the secret may be there next run";
}

TEST_F(SecretSettingsTest, SavingFollowsTheSaveFlags)
{
    struct Case {
        bool bRas, bProxy, bServers;
        const char* why;
    };
    const Case cases[] = {
        {true, true, true, "all kept"},
        {false, false, false, "all flags off: removed from file and keyring"},
        {true, false, true, "proxy off only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The cases share one fixture object, so file, keyring, flags and fields are reset before
        // each one.
        m_store.Values().clear();
        m_keyring.m_secrets.clear();
        m_settings.m_bRasSavePassword = m_settings.m_bProxySavePass =
            m_settings.m_bQuoteServerSavePass = true;
        m_settings.m_strRasPassword = "dial pw";
        m_settings.m_strProxyCredential = kBasic;
        m_servers.Credential(8) = Base64Encode("a:b");
        m_servers.Credential(3) = "";
        Load();
        m_layer->Save(m_settings, m_servers);  // first save keeps everything
        EXPECT_EQ(File("pss3"), "<absent>") << "an empty service credential is not written";

        m_settings.m_bRasSavePassword = c.bRas;
        m_settings.m_bProxySavePass = c.bProxy;
        m_settings.m_bQuoteServerSavePass = c.bServers;
        m_layer->Save(m_settings, m_servers);
        // A dial password that is not kept leaves an empty text, while proxy and service entries
        // are removed altogether. For the case with just the proxy flag off, that means marker,
        // absent, marker.
        EXPECT_EQ(File("ras_password"), c.bRas ? kMarker : "");
        EXPECT_EQ(File("pps1"), c.bProxy ? kMarker : "<absent>");
        EXPECT_EQ(File("pss8"), c.bServers ? kMarker : "<absent>");
        EXPECT_EQ(m_keyring.m_secrets.count("ras_password"), c.bRas ? 1u : 0u);
        EXPECT_EQ(m_keyring.m_secrets.count("pps1"), c.bProxy ? 1u : 0u);
        EXPECT_EQ(m_keyring.m_secrets.count("pss8"), c.bServers ? 1u : 0u);
        ExpectNoClearSecretIn({"dial pw", "a:b", "user:s3cret"});
    }
}

TEST_F(SecretSettingsTest, UnchangedSecretsAreNotRewrittenAndEmptyingThemClears)
{
    m_settings.m_strRasPassword = "dial pw";
    m_settings.m_strProxyCredential = kBasic;
    Load();
    m_layer->Save(m_settings, m_servers);
    // The log length after the first save is the baseline; a second save of the same values must
    // add no entry.
    const auto writes = m_keyring.m_log.size();
    m_layer->Save(m_settings, m_servers);
    EXPECT_EQ(m_keyring.m_log.size(), writes) << "no keyring traffic for unchanged values";

    m_settings.m_strRasPassword.clear();
    m_settings.m_strProxyCredential.clear();
    m_layer->Save(m_settings, m_servers);
    // The flags are still on, so the proxy entry becomes an empty text here, where a cleared flag
    // would remove it.
    EXPECT_EQ(File("ras_password"), "");
    EXPECT_EQ(File("pps1"), "");
    EXPECT_TRUE(m_keyring.m_secrets.empty());
}

TEST_F(SecretSettingsTest, TheSettingsFileOnDiskHoldsOnlyMarkers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tickora.conf"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[Settings]\nras_savepassword=1\nproxy_savepass=1\n"
                           "ras_password=") +
                QByteArray::fromStdString(Base64Encode("dial pw")) +
                "\npps1=" + QByteArray::fromStdString(kBasic) + "\n");
    }
    {
        CQtSettingsStore store(path);
        CSettings settings;
        // Comes first so that the save flags from the file are in settings when the layer loads.
        LoadSettings(settings, store, {});
        CSecretSettings layer(m_keyring, store);
        layer.Load(settings, m_servers);
        // A change after the move puts two passwords in play, the one from the file and the new
        // one; neither may be left on disk.
        settings.m_strRasPassword = "changed pw";
        SaveSettings(settings, store);
        // Runs after SaveSettings and before Flush, so the entries it writes are the ones that
        // reach the disk.
        layer.Save(settings, m_servers);
        ASSERT_TRUE(store.Flush());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("ras_password={keyring}")) << text.constData();
    EXPECT_TRUE(text.contains("pps1={keyring}")) << text.constData();
    for (const std::string& s : {std::string("dial pw"), std::string("changed pw"),
                                 Base64Encode("dial pw"), Base64Encode("changed pw"), kBasic})
        EXPECT_FALSE(text.contains(QByteArray::fromStdString(s))) << s;
    EXPECT_EQ(m_keyring.m_secrets["ras_password"], "changed pw");
}

// ---- The session store ------------------------------------------------------------------------

TEST(SessionCredentialStore, FallsBackToMemoryOnceAndSaysSo)
{
    auto permanent = std::make_unique<CFakeCredentialStore>();
    // Ownership moves into the session store below, so this plain pointer is how the test still
    // reaches the fake.
    CFakeCredentialStore* keyring = permanent.get();
    keyring->m_secrets["pps1"] = "from keyring";
    std::vector<std::string> notices;
    CSessionCredentialStore store(std::move(permanent),
                                  [&notices](const std::string& t) { notices.push_back(t); });
    EXPECT_TRUE(store.IsPersistent());

    std::string got;
    store.Read("pps1", [&got](CredentialResult r, const std::string& s) {
        EXPECT_EQ(r, CredentialResult::Ok);
        got = s;
    });
    EXPECT_EQ(got, "from keyring");

    // The keyring goes away: the write is kept for the session and reported as not permanent.
    keyring->m_bAvailable = false;
    // Starts as Ok, so the check fails if the callback does not run.
    CredentialResult written = CredentialResult::Ok;
    store.Write("ras_password", "pw", [&written](CredentialResult r) { written = r; });
    // Unavailable tells the caller the secret was not saved for good, although the store keeps it
    // in memory and returns it below.
    EXPECT_EQ(written, CredentialResult::Unavailable);
    EXPECT_FALSE(store.IsPersistent());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], CSessionCredentialStore::kSessionOnlyNotice);

    // What the session had is still there; later calls do not notify again.
    for (const char* key : {"pps1", "ras_password"}) {
        // Emptied before each read, so a value left from the previous key cannot pass. pps1 was
        // read before the keyring went away, and that read is how the session came to have it.
        got.clear();
        store.Read(key, [&got](CredentialResult r, const std::string& s) {
            EXPECT_EQ(r, CredentialResult::Ok);
            got = s;
        });
        EXPECT_FALSE(got.empty()) << key;
    }
    store.Write("pss8", "x", {});
    EXPECT_EQ(notices.size(), 1u);
}

TEST(SessionCredentialStore, AnUnavailableReadFallsBackToo)
{
    auto permanent = std::make_unique<CFakeCredentialStore>();
    permanent->m_bAvailable = false;
    int notices = 0;
    CSessionCredentialStore store(std::move(permanent),
                                  [&notices](const std::string&) { ++notices; });
    CredentialResult result = CredentialResult::Ok;
    store.Read("pss8", [&result](CredentialResult r, const std::string&) { result = r; });
    EXPECT_EQ(result, CredentialResult::Unavailable);
    // A failed read is enough to end persistence; no write has to fail first.
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(store.IsPersistent());
}

}  // namespace
}  // namespace tickora
