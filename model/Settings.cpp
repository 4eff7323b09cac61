// The settings table and the code that loads, saves and clamps from it.
#include "model/Settings.h"

#include <algorithm>
#include <array>
#include <climits>
#include <ctime>
#include <string>
#include <vector>

namespace tickora {

namespace {

// Fills a settings object from a stored set of named values and writes it back, driven by one
// table whose rows pair a name with a member, a kind, a default and a range. Numbers pass through
// AssignNumber and texts through AssignText, so defaults, loaded values and re-clamped values obey
// the same rules. Loading sets defaults first, overlays what the store holds, and on a first run
// works out market hours from the time zone. A separate pair of functions stores the order and
// enabled flags of the quote services, one packed number per service id.
constexpr std::int64_t kIntMin = INT_MIN;
constexpr std::int64_t kIntMax = INT_MAX;

// A row built without a range gets the limits of int, so a stored number that fits in an int is
// kept as it is and a larger one stops at the nearest limit.
constexpr CSettingDef Int(std::string_view name, int CSettings::*p, int nDefault,
                          std::int64_t nMin = kIntMin, std::int64_t nMax = kIntMax)
{
    return {name, SettingKind::Int, nDefault, {}, nMin, nMax, false, p};
}
constexpr CSettingDef Bool(std::string_view name, bool CSettings::*p, bool bDefault)
{
    return {name, SettingKind::Bool, bDefault ? 1 : 0, {}, 0, 1, false, p};
}
// bEmptyIsDefault decides what an empty stored text means: with it the default returns, without it
// the empty text is kept. product_url has a default but not the flag, so a user can blank it for
// good.
constexpr CSettingDef Text(std::string_view name, std::string CSettings::*p,
                           std::string_view strDefault = {}, bool bEmptyIsDefault = false)
{
    return {name, SettingKind::Text, 0, strDefault, 0, 0, bEmptyIsDefault, p};
}
constexpr CSettingDef Time(std::string_view name, std::int64_t CSettings::*p)
{
    return {name, SettingKind::Time, 0, {}, 0, INT64_MAX, false, p};
}
constexpr CSettingDef Color(std::string_view name, COLORREF CSettings::*p, COLORREF clrDefault)
{
    return {name, SettingKind::Color, clrDefault, {}, 0, 0xFFFFFF, false, p};
}
// One stored number feeds two members, so the row carries a pair of member pointers. Its default
// of 0 unpacks to 00:00, which for both open and close means no limit.
constexpr CSettingDef HourMinute(std::string_view name, int CSettings::*pHour,
                                 int CSettings::*pMinute)
{
    return {name, SettingKind::HourMinute, 0, {}, 0, 0, false, HourMinuteMembers{pHour, pMinute}};
}

using S = CSettings;

// Ranges are those the editing pages offer (spins, sliders, radio groups), so a hand-edited or
// damaged file cannot hand a format, a timer or an index a value the program never produces.
const std::array kTable{
    // General and display
    Int("profile_version", &S::m_nProfileVersion, 0),
    Text("document_path", &S::m_strDocumentPath),
    Bool("save_onexit", &S::m_bSaveOnExit, false),
    Bool("forceupper", &S::m_bForceUpper, true),
    Bool("confirm_sym_delete", &S::m_bConfirmSymDelete, true),
    Bool("confirm_sym_rename", &S::m_bConfirmSymRename, true),
    Bool("systray", &S::m_bSysTray, true),
    Int("fractions", &S::m_nFractions, 1, 0, 1),
    Int("precision", &S::m_nPrecision, 4, 0, kMaxPrecision),
    Bool("showzero", &S::m_bShowZero, true),
    Bool("thousands", &S::m_bThousands, true),
    Bool("vol100s", &S::m_bVol100s, false),
    Bool("topmost", &S::m_bTopmost, false),
    Bool("autoresort", &S::m_bAutoResort, true),
    Text("commission", &S::m_strCommission),

    // Updates
    Int("autoupdate", &S::m_nAutoUpdate, 2, 0, 2),
    Int("update_interval", &S::m_nUpdateInterval, 15, 0, 999),
    Int("update_unknown", &S::m_nUpdateUnknown, 0, 0, 999),
    Bool("update_currentcategory", &S::m_bUpdateCurrentCategory, false),
    Bool("update_noweekends", &S::m_bUpdateNoWeekends, true),
    HourMinute("marketopen", &S::m_nMarketOpenHour, &S::m_nMarketOpenMin),
    HourMinute("marketclose", &S::m_nMarketCloseHour, &S::m_nMarketCloseMin),
    Int("max_connections", &S::m_nMaxConnections, 1, 1, 9),
    Int("inactivity_timeout", &S::m_nInactivityTimeout, 60, 0, 999),
    Bool("multiquote", &S::m_bMultiQuote, true),

    // History and export
    Bool("autoexport", &S::m_bAutoExport, false),
    Bool("autoexport_purge_daily", &S::m_bAutoExportPurgeDaily, true),
    Text("autoexport_dir_daily", &S::m_strAutoExportDirDaily),
    Text("autoexport_dir_endday", &S::m_strAutoExportDirEndDay),
    Bool("save_onexit_endofday", &S::m_bSaveOnExitEndOfDay, false),
    Time("lastpurge", &S::m_tLastPurge),
    Bool("export_append", &S::m_bExportAppend, false),
    Int("export_type", &S::m_nExportType, 0, 0, kIntMax),
    Int("export_symbols", &S::m_nExportSymbols, 1, 0, 2),
    Text("export_path", &S::m_strExportPath),

    // Price alerts
    Int("alert_type", &S::m_nAlertType, 0, 0, 4),
    Int("alert_frequency", &S::m_nAlertFrequency, 0, 0, 1),
    Int("alert_frequency_sec", &S::m_nAlertFrequencySec, 60, 0, 999),
    Text("alert_wavfile", &S::m_strAlertWavFile),

    // Network, quote services and proxy. Service ids are looked up, never indexed, so any
    // value is safe; a missing service falls back to the first enabled one.
    Int("quote_server", &S::m_nQuoteServer, 8),
    Int("news_server", &S::m_nNewsServer, 8),
    Int("lookup_server", &S::m_nLookupServer, 8),
    Bool("lookup_saveserver", &S::m_bLookupSaveServer, false),
    Bool("quote_server_savepass", &S::m_bQuoteServerSavePass, false),
    Bool("proxy_enabled", &S::m_bProxyEnabled, false),
    Text("proxy_host", &S::m_strProxyHost),
    Int("proxy_port", &S::m_nProxyPort, 80, 0, 65535),
    Bool("proxy_savepass", &S::m_bProxySavePass, false),

    // Dial-up
    Bool("ras_enabled", &S::m_bRasEnabled, false),
    Text("ras_connection", &S::m_strRasConnection),
    Text("ras_username", &S::m_strRasUserName),
    Bool("ras_savepassword", &S::m_bRasSavePassword, false),
    Bool("ras_close", &S::m_bRasClose, false),
    Int("ras_close_timeout", &S::m_nRasCloseTimeout, 5, 0, 999),

    // Ticker bar
    Bool("displayticker", &S::m_bDisplayTicker, false),
    Color("ticker_bg", &S::m_clrTickerBg, 0x000000),
    Color("ticker_alertbg", &S::m_clrTickerAlertBg, 0xFF0000),
    Color("ticker_status", &S::m_clrTickerStatus, 0xFFFFFF),
    Color("ticker_new", &S::m_clrTickerNew, 0x00FFFF),
    Color("ticker_old", &S::m_clrTickerOld, 0xFFFFFF),
    Color("ticker_plus", &S::m_clrTickerPlus, 0x00FF00),
    Color("ticker_minus", &S::m_clrTickerMinus, 0x0000FF),
    Text("ticker_font", &S::m_strTickerFont, "MS Sans Serif", true),
    Int("ticker_fontsize", &S::m_nTickerFontSize, 12, 1, 999),
    Int("ticker_fontweight", &S::m_nTickerFontWeight, 400, 0, 1000),
    Bool("ticker_fontitalic", &S::m_bTickerFontItalic, false),
    Int("ticker_speed", &S::m_nTickerSpeed, 2, 1, 9),
    Int("ticker_smoothness", &S::m_nTickerSmoothness, 3, 1, 9),
    Int("ticker_format", &S::m_nTickerFormat, -1, -1, 1),

    // List views
    Bool("view_fullrow", &S::m_bViewFullRow, true),
    Bool("view_coloricons", &S::m_bViewColorIcons, true),
    Int("view_grid", &S::m_nViewGrid, 0, 0, 2),
    Bool("view_datatips", &S::m_bViewDataTips, true),

    // Charts
    Bool("graph_horz", &S::m_bGraphHorz, false),
    Bool("graph_hgrid", &S::m_bGraphHGrid, true),
    Bool("graph_vgrid", &S::m_bGraphVGrid, false),
    Int("graph_avgpoints", &S::m_nGraphAvgPoints, 5, 0, 9),
    Int("graph_curvetype", &S::m_nGraphCurveType, 0, 0, 12),
    Bool("graph_limitlines", &S::m_bGraphLimitLines, false),
    Int("graph_range", &S::m_nGraphRange, 0, -1, kIntMax),
    Time("graph_rangelow", &S::m_tGraphRangeLow),
    Time("graph_rangehigh", &S::m_tGraphRangeHigh),

    // Software update
    Time("lastver", &S::m_tLastVer),
    Int("lastverserver", &S::m_nLastVerServer, 0, 0, kIntMax),
    Int("lastverint", &S::m_nLastVerInt, 15, 0, 99),
    // The maker's version server; a setting so an installation can point elsewhere.
    Text("version_host", &S::m_strVersionHost, "www.verdigon.com", true),
    Text("version_path", &S::m_strVersionPath, "/cgi-bin/vdgn.cgi", true),
    // The product's web page (Help > Product Information, the About box's link).
    Text("product_url", &S::m_strProductUrl, "https://www.verdigon.com/tickora/"),
};

constexpr int kHourMask = 0xFFFF;

// Packs 9:45 as 9 + 45 * 65536 = 2949129; AssignNumber takes it apart again. The masks keep each
// part in its own 16 bits: without them the sign bits of a negative hour would overwrite the
// minute.
std::int64_t PackHourMinute(int nHour, int nMinute)
{
    return static_cast<std::int64_t>(nHour & kHourMask) |
           (static_cast<std::int64_t>(nMinute & kHourMask) << 16);
}

template <typename T>
T ClampTo(std::int64_t v, std::int64_t nMin, std::int64_t nMax)
{
    // The clamp runs in 64 bits before the cast narrows the value. A stored 4294967301 for
    // "precision" therefore becomes 6, its maximum, where casting first would have cut it to 5.
    // nMin must not exceed nMax.
    return static_cast<T>(std::clamp(v, nMin, nMax));
}

// Puts a raw stored number into a member, applying the row's rule.
void AssignNumber(CSettings& s, const CSettingDef& def, std::int64_t v)
{
    // The kind must agree with the pointer type held in def.member, since std::get throws
    // std::bad_variant_access on a mismatch. The row helpers above set both together; a row
    // written by hand has to do the same.
    switch (def.kind) {
    case SettingKind::Int:
        s.*std::get<int CSettings::*>(def.member) = ClampTo<int>(v, def.nMin, def.nMax);
        break;
    case SettingKind::Bool:
        s.*std::get<bool CSettings::*>(def.member) = v != 0;
        break;
    case SettingKind::Time:
        s.*std::get<std::int64_t CSettings::*>(def.member) = std::max<std::int64_t>(v, 0);
        break;
    case SettingKind::Color:
        // Masked, not clamped: 0x01FF0000 loads as 0xFF0000, whereas a clamp would turn it into
        // white.
        s.*std::get<COLORREF CSettings::*>(def.member) = static_cast<COLORREF>(v & 0xFFFFFF);
        break;
    case SettingKind::HourMinute: {
        const auto m = std::get<HourMinuteMembers>(def.member);
        // Hour and minute are clamped separately, so one bad half leaves the other intact: a
        // packed 30:45 becomes 23:45.
        s.*m.pHour = ClampTo<int>(v & kHourMask, 0, 23);
        s.*m.pMinute = ClampTo<int>((v >> 16) & kHourMask, 0, 59);
        break;
    }
    // Texts go through AssignText; a text row that gets here leaves its member unchanged.
    case SettingKind::Text:
        break;
    }
}

// The member as the number it is stored as.
std::int64_t NumberOf(const CSettings& s, const CSettingDef& def)
{
    switch (def.kind) {
    case SettingKind::Int:
        return s.*std::get<int CSettings::*>(def.member);
    case SettingKind::Bool:
        return (s.*std::get<bool CSettings::*>(def.member)) ? 1 : 0;
    case SettingKind::Time:
        return s.*std::get<std::int64_t CSettings::*>(def.member);
    case SettingKind::Color:
        return s.*std::get<COLORREF CSettings::*>(def.member);
    case SettingKind::HourMinute: {
        const auto m = std::get<HourMinuteMembers>(def.member);
        return PackHourMinute(s.*m.pHour, s.*m.pMinute);
    }
    case SettingKind::Text:
        break;
    }
    // Reached for a text row, which has no number. ClampSettings and SaveSettings test the kind
    // before they call.
    return 0;
}

void AssignText(CSettings& s, const CSettingDef& def, std::string text)
{
    // Applied to loaded texts and defaults alike: an empty "ticker_font" becomes "MS Sans Serif",
    // while an empty "commission" stays empty.
    if (text.empty() && def.bEmptyIsDefault)
        text = def.strDefault;
    s.*std::get<std::string CSettings::*>(def.member) = std::move(text);
}

void ApplyDefault(CSettings& s, const CSettingDef& def)
{
    // Defaults take the same path as stored values, so a default outside its row's range would be
    // clamped too.
    if (def.kind == SettingKind::Text)
        AssignText(s, def, std::string(def.strDefault));
    else
        AssignNumber(s, def, def.nDefault);
}

int WrapHour(int nHour)
{
    // The remainder of a negative number is negative in C++, hence the added 24: -3 gives -3, then
    // 21, and 30 gives 6.
    return ((nHour % 24) + 24) % 24;
}

}  // namespace

CSettings::CSettings()
{
    for (const CSettingDef& def : kTable)
        ApplyDefault(*this, def);
}

std::span<const CSettingDef> SettingsTable()
{
    return kTable;
}

const CSettingDef* FindSetting(std::string_view name)
{
    // Names are compared exactly, case included. The pointer returned refers to the static table,
    // so the caller must not free it.
    auto it = std::find_if(kTable.begin(), kTable.end(),
                           [name](const CSettingDef& def) { return def.pszName == name; });
    return it == kTable.end() ? nullptr : &*it;
}

CTimeZoneState TimeZoneStateAt(std::int64_t t)
{
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tmLocal{};
    // A time that cannot be converted yields bias 0 and state 0, which SetFirstRunMarketHours
    // treats as UTC in standard time.
    if (localtime_r(&tt, &tmLocal) == nullptr)
        return {};
    CTimeZoneState tz;
    // tm_gmtoff counts seconds east of UTC and nBias minutes west of it, hence the sign change:
    // UTC-5 has -18000, giving 300. Daylight saving is already in the offset.
    tz.nBias = static_cast<int>(-tmLocal.tm_gmtoff / 60);
    // A negative tm_isdst means the C library does not know; it counts as standard time here.
    tz.nState = tmLocal.tm_isdst > 0 ? 2 : 1;
    return tz;
}

void SetFirstRunMarketHours(CSettings& settings, const CTimeZoneState& tz)
{
    // Division truncates toward zero, as the old computation did: UTC-4:30 keeps 9:45.
    const int h = (tz.nState == 2 ? tz.nBias - 240 : tz.nBias - 300) / 60;
    // h is how many hours local time lies behind the exchange. At UTC+1 in standard time the bias
    // is -60, so h = (-60 - 300) / 60 = -6 and the market runs 15:45 to 22:30. At UTC+9 h is -14,
    // giving 23:45 to 6:30, a window across midnight.
    settings.m_nMarketOpenHour = WrapHour(9 - h);
    settings.m_nMarketOpenMin = 45;
    settings.m_nMarketCloseHour = WrapHour(16 - h);
    settings.m_nMarketCloseMin = 30;
}

void SetDefaults(CSettings& settings)
{
    // Replaces the whole object, including members outside the table: the in-memory credentials
    // become empty and m_bFirstRun false.
    settings = CSettings{};
}

void ClampSettings(CSettings& settings)
{
    // Sends each number out and back through the load rules, so a member changed in memory ends up
    // as it would after a save and a load. Texts have no range and are left alone.
    for (const CSettingDef& def : kTable) {
        if (def.kind != SettingKind::Text)
            AssignNumber(settings, def, NumberOf(settings, def));
    }
}

void LoadSettings(CSettings& settings, const ISettingsStore& store, const CTimeZoneState& tz)
{
    // Must come first: it would wipe m_bFirstRun and loaded values if it ran later. Credentials
    // have to be filled in after LoadSettings for the same reason.
    SetDefaults(settings);
    // Read ahead of the table walk because the walk needs to know whether this is a first run. A
    // stored version of 0 counts as one, like a missing or unreadable value.
    const auto version = store.ReadInt("profile_version");
    settings.m_bFirstRun = !version || *version == 0;

    for (const CSettingDef& def : kTable) {
        // The first run has no market hours of its own; they come from the time zone below.
        if (def.kind == SettingKind::HourMinute && settings.m_bFirstRun)
            continue;
        if (def.kind == SettingKind::Text) {
            if (auto text = store.ReadString(def.pszName))
                AssignText(settings, def, std::move(*text));
        } else if (auto v = store.ReadInt(def.pszName)) {
            // When the store yields nothing, neither branch assigns and the default set above
            // stands.
            AssignNumber(settings, def, *v);
        }
    }
    if (settings.m_bFirstRun)
        SetFirstRunMarketHours(settings, tz);
}

void SaveSettings(const CSettings& settings, ISettingsStore& store)
{
    for (const CSettingDef& def : kTable) {
        if (def.kind == SettingKind::Text)
            store.WriteString(def.pszName,
                              settings.*std::get<std::string CSettings::*>(def.member));
        else
            store.WriteInt(def.pszName, NumberOf(settings, def));
    }
    // Has to follow the loop, which has just written the version as it was read. The settings
    // object keeps that old number. Flushing the store is left to the caller.
    store.WriteInt("profile_version", kProfileVersion);
}

std::string ServerCredentialValueName(int nServerId)
{
    return "pss" + std::to_string(nServerId);
}

std::string ServerOrderValueName(int nServerId)
{
    // Keyed by service id, not list position, so a value stays with its service when the list is
    // reordered.
    return "pso" + std::to_string(nServerId);
}

void LoadServerOrder(IQuoteServerSettings& servers, const ISettingsStore& store)
{
    const int nCount = servers.GetServerCount();
    std::vector<int> loadedIds;
    auto isLoaded = [&loadedIds](int nId) {
        return std::find(loadedIds.begin(), loadedIds.end(), nId) != loadedIds.end();
    };

    // A moved service is marked before the walk restarts, so each service moves at most once
    // and the walk ends after at most nCount restarts.
    int i = 0;
    while (i < nCount) {
        const int nId = servers.GetServerId(i);
        if (isLoaded(nId)) {
            ++i;
            continue;
        }
        // The low byte is the list position and the next byte the enabled flag. A service without
        // a stored value reads as enabled and in place: at index 3 the fallback is 259, which is 1
        // * 256 + 3.
        const std::int64_t v = store.ReadInt(ServerOrderValueName(nId)).value_or(256 + (i % 256));
        // Set before the swap below, after which index i refers to a different service.
        servers.SetServerEnabled(i, ((v >> 8) & 0xFF) != 0);
        loadedIds.push_back(nId);
        const int nPos = static_cast<int>(v & 0xFF);
        // A position past the end of the list (a damaged value, or a list that got shorter)
        // leaves the service where it is.
        if (nPos != i && nPos < nCount) {
            // The swap brings another service to i, so the walk must look there again instead of
            // stepping on. When two services ask for one position, the later one read gets it: if
            // ids 10 and 20 at 0 and 1 both store position 1, 10 moves to 1, then 20 at 0 swaps
            // with it, and 10 ends at 0.
            servers.SetServerPosition(i, nPos);
            i = 0;
            continue;
        }
        ++i;
    }
}

void SaveServerOrder(const IQuoteServerSettings& servers, ISettingsStore& store)
{
    const int nCount = servers.GetServerCount();
    for (int i = 0; i < nCount; ++i) {
        // The inverse of the unpacking in LoadServerOrder: position 2 is written as 258 when
        // enabled and 2 when disabled. The remainder keeps the position inside its byte, clear of
        // the flag.
        const std::int64_t v = (servers.IsServerEnabled(i) ? 256 : 0) + (i % 256);
        store.WriteInt(ServerOrderValueName(servers.GetServerId(i)), v);
    }
}

}  // namespace tickora
