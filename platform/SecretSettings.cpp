// Loading, migrating and saving the credentials that the settings keep in the credential store.
#include "platform/SecretSettings.h"

#include "model/Base64.h"

namespace tickora {
namespace {

int FindServerPos(const IQuoteServerSettings& servers, int nId)
{
    for (int i = 0; i < servers.GetServerCount(); ++i) {
        if (servers.GetServerId(i) == nId)
            return i;
    }
    return -1;
}

}  // namespace

CSecretSettings::CSecretSettings(ICredentialStore& credentials, ISettingsStore& store)
    : m_credentials(credentials), m_store(store), m_alive(std::make_shared<bool>(true))
{}

CSecretSettings::~CSecretSettings() = default;

std::optional<std::string> CSecretSettings::DecodeEarlierForm(Kind kind, std::string_view stored)
{
    if (kind == Kind::DialPassword)
        return Base64Decode(stored);
    return std::string(stored);
}

std::string CSecretSettings::Secret(const Slot& slot) const
{
    switch (slot.kind) {
    case Kind::DialPassword:
        return m_pSettings->m_strRasPassword;
    case Kind::Proxy:
        return m_pSettings->m_strProxyCredential;
    case Kind::Service: {
        const int nPos = FindServerPos(*m_pServers, slot.nServerId);
        return nPos < 0 ? std::string() : m_pServers->GetServerCredential(nPos);
    }
    }
    return {};
}

void CSecretSettings::SetSecret(const Slot& slot, const std::string& secret)
{
    switch (slot.kind) {
    case Kind::DialPassword:
        m_pSettings->m_strRasPassword = secret;
        break;
    case Kind::Proxy:
        m_pSettings->m_strProxyCredential = secret;
        break;
    case Kind::Service:
        if (const int nPos = FindServerPos(*m_pServers, slot.nServerId); nPos >= 0)
            m_pServers->SetServerCredential(nPos, secret);
        break;
    }
}

void CSecretSettings::Load(CSettings& settings, IQuoteServerSettings& servers)
{
    m_pSettings = &settings;
    m_pServers = &servers;
    // The dial-up password is read whatever its flag says; the save clears it when the flag
    // is off. The others are read only while they are meant to be kept.
    LoadSlot({"ras_password", Kind::DialPassword}, settings.m_bRasSavePassword);
    if (settings.m_bProxySavePass)
        LoadSlot({"pps1", Kind::Proxy}, true);
    if (settings.m_bQuoteServerSavePass) {
        for (int i = 0; i < servers.GetServerCount(); ++i) {
            const int nId = servers.GetServerId(i);
            LoadSlot({ServerCredentialValueName(nId), Kind::Service, nId}, true);
        }
    }
}

void CSecretSettings::LoadSlot(const Slot& slot, bool bSave)
{
    const std::string stored = m_store.ReadString(slot.strName).value_or(std::string());
    if (stored.empty())
        return;

    std::weak_ptr<bool> alive = m_alive;
    if (stored == kStoredCredentialMarker) {
        m_unresolved.insert(slot.strName);
        m_credentials.Read(
            slot.strName, [this, alive, slot](CredentialResult r, const std::string& secret) {
                if (alive.expired())
                    return;
                if (r == CredentialResult::NotFound)
                    m_unresolved.erase(slot.strName);  // nothing behind the marker any more
                if (r != CredentialResult::Ok)
                    return;  // Unavailable: keep the marker, the secret may be there next time
                m_unresolved.erase(slot.strName);
                m_known[slot.strName] = secret;
                if (Secret(slot).empty()) {
                    SetSecret(slot, secret);
                    if (onFilled)
                        onFilled(slot.strName);
                }
            });
        return;
    }

    const std::optional<std::string> secret = DecodeEarlierForm(slot.kind, stored);
    if (!secret) {
        // A damaged earlier value is no password, but it stays in the file untouched.
        m_unresolved.insert(slot.strName);
        return;
    }
    SetSecret(slot, *secret);
    if (!bSave)
        return;
    MoveEarlierValue(slot.strName, stored, *secret);
}

void CSecretSettings::MoveEarlierValue(const std::string& name, const std::string& earlier,
                                       const std::string& secret)
{
    // The old form is replaced only once the store confirms it holds the secret for good.
    std::weak_ptr<bool> alive = m_alive;
    m_credentials.Write(name, secret, [this, alive, name, earlier, secret](CredentialResult r) {
        if (alive.expired())
            return;
        if (r == CredentialResult::Ok && m_credentials.IsPersistent()) {
            m_known[name] = secret;
            ReplaceWithMarkerIfUnchanged(name, earlier);
        }
    });
}

void CSecretSettings::ReplaceWithMarkerIfUnchanged(const std::string& name,
                                                   const std::string& earlier)
{
    // A save in the meantime may have written something newer; leave that alone.
    if (m_store.ReadString(name) != earlier)
        return;
    m_store.WriteString(name, kStoredCredentialMarker);
    m_store.Flush();
}

void CSecretSettings::Save(const CSettings& settings, const IQuoteServerSettings& servers)
{
    SaveSlot({"ras_password", Kind::DialPassword}, settings.m_bRasSavePassword,
             settings.m_strRasPassword);
    SaveSlot({"pps1", Kind::Proxy}, settings.m_bProxySavePass, settings.m_strProxyCredential);
    for (int i = 0; i < servers.GetServerCount(); ++i) {
        const int nId = servers.GetServerId(i);
        SaveSlot({ServerCredentialValueName(nId), Kind::Service, nId},
                 settings.m_bQuoteServerSavePass, servers.GetServerCredential(i));
    }
}

void CSecretSettings::SaveSlot(const Slot& slot, bool bSave, const std::string& secret)
{
    const std::string& name = slot.strName;
    const std::string current = m_store.ReadString(name).value_or(std::string());
    const bool bMarker = current == kStoredCredentialMarker;

    auto forget = [&] {
        if (bMarker || m_known.count(name) != 0)
            m_credentials.Remove(name, {});
        m_known.erase(name);
        m_unresolved.erase(name);
    };

    if (!bSave) {
        // The dial-up password has always been cleared this way; the per-service and proxy
        // credentials are removed too rather than left behind when the user stops saving them.
        if (slot.kind == Kind::DialPassword)
            m_store.WriteString(name, "");
        else if (!current.empty())
            m_store.Remove(name);
        forget();
        return;
    }

    if (secret.empty()) {
        // Nothing read back yet (or a damaged earlier value): what is stored stays.
        if (m_unresolved.count(name) != 0)
            return;
        if (slot.kind == Kind::Service)
            return;  // an empty service credential has never removed a saved one
        if (!current.empty())
            m_store.WriteString(name, "");
        forget();
        return;
    }

    m_unresolved.erase(name);
    const bool bEarlier = !current.empty() && !bMarker;
    if (bEarlier) {
        const std::optional<std::string> earlier = DecodeEarlierForm(slot.kind, current);
        if (earlier == secret && !m_credentials.IsPersistent())
            return;  // nothing better than the old form can keep it; do not lose it
        if (earlier == secret) {
            MoveEarlierValue(name, current, secret);
            return;
        }
    } else if (bMarker) {
        auto it = m_known.find(name);
        if (it != m_known.end() && it->second == secret)
            return;  // unchanged
    }

    m_credentials.Write(name, secret, {});
    m_known[name] = secret;
    m_store.WriteString(name, kStoredCredentialMarker);
}

}  // namespace tickora
