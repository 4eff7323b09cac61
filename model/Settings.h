// The program's preferences: one typed member per stored value, and one table that names each
// value, its type, default and range. Defaults, loading (with clamping), saving and the tests
// all walk that table, so a value is declared in exactly one place.
//
// Saved credentials ("pss%d", "pps1", "ras_password") are not in the table: they never reach
// the settings file in the clear and are handled by the credential layer in platform/.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "model/SettingsStore.h"

namespace tickora {

using COLORREF = std::uint32_t;  // 0x00BBGGRR

struct CSettings {
    // Every stored value starts at its default from the table.
    CSettings();
    bool operator==(const CSettings&) const = default;

    // General and display
    int m_nProfileVersion{};  // as read; always saved as kProfileVersion
    std::string m_strDocumentPath;
    bool m_bSaveOnExit{};
    bool m_bForceUpper{};
    bool m_bConfirmSymDelete{};
    bool m_bConfirmSymRename{};
    bool m_bSysTray{};
    int m_nFractions{};  // 0 fractions in 64ths, 1 decimals
    int m_nPrecision{};
    bool m_bShowZero{};
    bool m_bThousands{};
    bool m_bVol100s{};
    bool m_bTopmost{};
    bool m_bAutoResort{};
    std::string m_strCommission;

    // Updates
    int m_nAutoUpdate{};      // 0 off, 1 always, 2 during market hours
    int m_nUpdateInterval{};  // minutes
    int m_nUpdateUnknown{};   // minutes
    bool m_bUpdateCurrentCategory{};
    bool m_bUpdateNoWeekends{};
    int m_nMarketOpenHour{};  // local time; open and close both 00:00 = no limit
    int m_nMarketOpenMin{};
    int m_nMarketCloseHour{};
    int m_nMarketCloseMin{};
    int m_nMaxConnections{};
    int m_nInactivityTimeout{};  // seconds; 0 = never
    bool m_bMultiQuote{};

    // History and export
    bool m_bAutoExport{};
    bool m_bAutoExportPurgeDaily{};
    std::string m_strAutoExportDirDaily;
    std::string m_strAutoExportDirEndDay;
    bool m_bSaveOnExitEndOfDay{};
    std::int64_t m_tLastPurge{};
    bool m_bExportAppend{};
    int m_nExportType{};
    int m_nExportSymbols{};
    std::string m_strExportPath;

    // Price alerts
    int m_nAlertType{};       // 0 none, 1 flash, 2 to top, 3 beep, 4 wave file
    int m_nAlertFrequency{};  // 0 once, 1 repeat
    int m_nAlertFrequencySec{};
    std::string m_strAlertWavFile;

    // Network, quote services and proxy
    int m_nQuoteServer{};
    int m_nNewsServer{};
    int m_nLookupServer{};  // -1 = the current quote service
    bool m_bLookupSaveServer{};
    bool m_bQuoteServerSavePass{};
    bool m_bProxyEnabled{};
    std::string m_strProxyHost;
    int m_nProxyPort{};
    bool m_bProxySavePass{};
    std::string m_strProxyCredential;  // "pps1": Base64 of "user:password", in memory only

    // Dial-up
    bool m_bRasEnabled{};
    std::string m_strRasConnection;
    std::string m_strRasUserName;
    std::string m_strRasPassword;  // in memory only
    bool m_bRasSavePassword{};
    bool m_bRasClose{};
    int m_nRasCloseTimeout{};  // minutes

    // Ticker bar
    bool m_bDisplayTicker{};
    COLORREF m_clrTickerBg{};
    COLORREF m_clrTickerAlertBg{};
    COLORREF m_clrTickerStatus{};
    COLORREF m_clrTickerNew{};
    COLORREF m_clrTickerOld{};
    COLORREF m_clrTickerPlus{};
    COLORREF m_clrTickerMinus{};
    std::string m_strTickerFont;
    int m_nTickerFontSize{};
    int m_nTickerFontWeight{};
    bool m_bTickerFontItalic{};
    int m_nTickerSpeed{};       // tick period in 10 ms
    int m_nTickerSmoothness{};  // pixels per step
    int m_nTickerFormat{};      // -1 as "fractions", 0 fractions, 1 decimals

    // List views
    bool m_bViewFullRow{};
    bool m_bViewColorIcons{};
    int m_nViewGrid{};  // 0 none, 1 dotted, 2 solid
    bool m_bViewDataTips{};

    // Charts
    bool m_bGraphHorz{};
    bool m_bGraphHGrid{};
    bool m_bGraphVGrid{};
    int m_nGraphAvgPoints{};
    int m_nGraphCurveType{};  // 12 = moving average shown
    bool m_bGraphLimitLines{};
    int m_nGraphRange{};  // days: 0 all, 364, 182, 91; -1 custom
    std::int64_t m_tGraphRangeLow{};
    std::int64_t m_tGraphRangeHigh{};

    // Software update
    std::int64_t m_tLastVer{};
    int m_nLastVerServer{};
    int m_nLastVerInt{};           // days
    std::string m_strVersionHost;  // the version server's host (host or host:port)
    std::string m_strVersionPath;
    std::string m_strProductUrl;  // empty: no product page

    // Run-time state, not stored
    bool m_bFirstRun{};  // no "profile_version" was found
};

inline constexpr int kProfileVersion = 3;
// The most decimal places "precision" may ask for; the General page offers 0 to this.
inline constexpr int kMaxPrecision = 6;

// ---- The table -------------------------------------------------------------------------------

// How a value is stored and what its member holds.
enum class SettingKind {
    Int,         // int, clamped to [nMin, nMax]
    Bool,        // int 0/1; any non-zero reads as true
    Text,        // text
    Time,        // int seconds since 1970 UTC; negative reads as 0
    Color,       // int COLORREF; the top byte is dropped on load
    HourMinute,  // int packed as low word hour, high word minute
};

struct HourMinuteMembers {
    int CSettings::*pHour;
    int CSettings::*pMinute;
    bool operator==(const HourMinuteMembers&) const = default;
};

using SettingMember =
    std::variant<int CSettings::*, bool CSettings::*, std::string CSettings::*,
                 std::int64_t CSettings::*, COLORREF CSettings::*, HourMinuteMembers>;

struct CSettingDef {
    std::string_view pszName;  // the stored value name
    SettingKind kind;
    std::int64_t nDefault;        // Int, Bool, Time, Color, HourMinute (packed)
    std::string_view strDefault;  // Text
    std::int64_t nMin;            // Int only: the range kept on load
    std::int64_t nMax;
    bool bEmptyIsDefault;  // Text only: an empty stored text loads as the default
    SettingMember member;
};

// Every stored value except the credentials and the per-service values, in load order.
std::span<const CSettingDef> SettingsTable();
const CSettingDef* FindSetting(std::string_view name);

// ---- Loading and saving ----------------------------------------------------------------------

// The time zone as the first run needs it: local time = UTC - nBias minutes (daylight saving
// included), nState 0 unknown, 1 standard time, 2 daylight time.
struct CTimeZoneState {
    int nBias = 0;
    int nState = 0;
};

// The zone in force at time t (seconds since 1970), from the C library's local time.
CTimeZoneState TimeZoneStateAt(std::int64_t t);

// Market hours for a first run: 9:45 to 16:30 in the exchange's zone (UTC-5, UTC-4 in daylight
// time) expressed in local time. Hours that fall past midnight wrap into 0-23, giving an
// overnight window the scheduler understands.
void SetFirstRunMarketHours(CSettings& settings, const CTimeZoneState& tz);

void SetDefaults(CSettings& settings);

// Brings values that feed formats, timers and indexes back into their ranges.
void ClampSettings(CSettings& settings);

// Reads every table value (missing or unreadable values take their defaults), sets
// m_bFirstRun, takes the market hours from tz on a first run, and clamps.
void LoadSettings(CSettings& settings, const ISettingsStore& store, const CTimeZoneState& tz);

// Writes every table value; "profile_version" is always written as kProfileVersion.
void SaveSettings(const CSettings& settings, ISettingsStore& store);

// ---- Per-service values ----------------------------------------------------------------------

// The quote-service list as the settings see it, by list position.
class IQuoteServerSettings {
public:
    virtual ~IQuoteServerSettings() = default;
    virtual int GetServerCount() const = 0;
    virtual int GetServerId(int nPos) const = 0;
    virtual bool IsServerEnabled(int nPos) const = 0;
    virtual void SetServerEnabled(int nPos, bool bEnabled) = 0;
    // Swaps the service at nPos with the one at nNewPos.
    virtual void SetServerPosition(int nPos, int nNewPos) = 0;
    virtual std::string GetServerCredential(int nPos) const = 0;
    virtual void SetServerCredential(int nPos, std::string strCredential) = 0;
};

std::string ServerCredentialValueName(int nServerId);  // "pss%d"
std::string ServerOrderValueName(int nServerId);       // "pso%d"

// Applies the stored "pso%d" values: enabled flags and list order. Each service is moved at
// most once, so conflicting positions cannot make the walk loop.
void LoadServerOrder(IQuoteServerSettings& servers, const ISettingsStore& store);
void SaveServerOrder(const IQuoteServerSettings& servers, ISettingsStore& store);

}  // namespace tickora
