// The settings table and the code that loads, saves and clamps from it.
#include "model/Settings.h"

std::span<const CSettingDef> SettingsTable()
{
    return {};
}

const CSettingDef* FindSetting(std::string_view)
{
    return nullptr;
}

CTimeZoneState TimeZoneStateAt(std::int64_t)
{
    return {};
}

void SetFirstRunMarketHours(CSettings&, const CTimeZoneState&) {}

void SetDefaults(CSettings& settings)
{
    settings = CSettings{};
}

void ClampSettings(CSettings&) {}

void LoadSettings(CSettings& settings, const ISettingsStore&, const CTimeZoneState&)
{
    SetDefaults(settings);
}

void SaveSettings(const CSettings&, ISettingsStore&) {}

std::string ServerCredentialValueName(int nServerId)
{
    return "pss" + std::to_string(nServerId);
}

std::string ServerOrderValueName(int nServerId)
{
    return "pso" + std::to_string(nServerId);
}

void LoadServerOrder(IQuoteServerSettings&, const ISettingsStore&) {}
void SaveServerOrder(const IQuoteServerSettings&, ISettingsStore&) {}
