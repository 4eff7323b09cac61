// The saved credentials of the settings ("ras_password", "pps1", "pss%d"): in memory they are
// fields of the settings and of the quote services; in the settings file each is only a marker,
// and the secret itself is in the credential store under the value's name.
//
// Values that earlier versions wrote (the Basic credential text for "pss%d" and "pps1", the
// Base64 coding of the password for "ras_password") are still read, moved into the store and
// replaced by the marker once the store holds them permanently. While only the session store
// is available, an earlier value stays in the file as it was rather than be lost.
//
// At start: LoadSettings, LoadServerOrder, then Load. At every save: SaveSettings,
// SaveServerOrder, Save, then the settings store's Flush. After the main window closed: the
// credential store's FinishPending with a few seconds, so a password saved at close is kept.
#pragma once

#include "model/Settings.h"
#include "platform/CredentialStore.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tickora {

// What the settings file holds in place of a secret. It has characters outside the Base64
// alphabet and a length that is not a multiple of 4, so no earlier version's value can look
// like it and it can never be decoded as a credential.
inline constexpr std::string_view kStoredCredentialMarker = "{keyring}";

class CSecretSettings {
public:
    // Both stores, and the settings and services given to Load, must outlive this object; the
    // store's answers arrive later and are written into them.
    CSecretSettings(ICredentialStore& credentials, ISettingsStore& store);
    ~CSecretSettings();

    // After LoadSettings and LoadServerOrder. Earlier-version values are filled at once;
    // values in the credential store arrive through its callbacks and are filled only into
    // fields that are still empty, so a credential entered meanwhile wins. onFilled (if set)
    // runs for each value filled later, with its value name.
    void Load(CSettings& settings, IQuoteServerSettings& servers);

    // After SaveSettings and SaveServerOrder. A credential is kept while its save flag is set;
    // turning the flag off deletes it from the file and the store. A value whose store answer
    // has not come (or could not come) is left as it is while its field is empty.
    void Save(const CSettings& settings, const IQuoteServerSettings& servers);

    // The value names whose secret is in the store but not yet (or not) read back.
    const std::set<std::string>& Unresolved() const { return m_unresolved; }

    std::function<void(const std::string& valueName)> onFilled;

private:
    enum class Kind {
        DialPassword,  // "ras_password": earlier form Base64; empty clears it
        Proxy,         // "pps1": earlier form the credential text; empty clears it
        Service,       // "pss%d": earlier form the credential text; empty keeps it
    };
    struct Slot {
        std::string strName;
        Kind kind;
        int nServerId = -1;
    };

    void LoadSlot(const Slot& slot, bool bSave);
    void SaveSlot(const Slot& slot, bool bSave, const std::string& secret);
    // The in-memory field of a slot, in the settings and services given to Load.
    std::string Secret(const Slot& slot) const;
    void SetSecret(const Slot& slot, const std::string& secret);
    static std::optional<std::string> DecodeEarlierForm(Kind kind, std::string_view stored);
    void MoveEarlierValue(const std::string& name, const std::string& earlier,
                          const std::string& secret);
    void ReplaceWithMarkerIfUnchanged(const std::string& name, const std::string& earlier);

    ICredentialStore& m_credentials;
    ISettingsStore& m_store;
    CSettings* m_pSettings = nullptr;
    IQuoteServerSettings* m_pServers = nullptr;
    std::set<std::string> m_unresolved;
    std::map<std::string, std::string> m_known;  // what the store holds, as far as we know
    std::shared_ptr<bool> m_alive;
};

}  // namespace tickora
