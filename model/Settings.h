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

using COLORREF = std::uint32_t;  // 0x00BBGGRR

struct CSettings
{
    // General and display
    int m_nProfileVersion = 0;  // as read; always saved as kProfileVersion
    std::string m_strDocumentPath;
    bool m_bSaveOnExit = false;
    bool m_bForceUpper = true;
    bool m_bConfirmSymDelete = true;
    bool m_bConfirmSymRename = true;
    bool m_bSysTray = true;
    int m_nFractions = 1;  // 0 fractions in 64ths, 1 decimals
    int m_nPrecision = 4;
    bool m_bShowZero = true;
    bool m_bThousands = true;
    bool m_bVol100s = false;
    bool m_bTopmost = false;
    bool m_bAutoResort = true;
    std::string m_strCommission;

    // Updates
    int m_nAutoUpdate = 2;  // 0 off, 1 always, 2 during market hours
    int m_nUpdateInterval = 15;  // minutes
    int m_nUpdateUnknown = 0;  // minutes
    bool m_bUpdateCurrentCategory = false;
    bool m_bUpdateNoWeekends = true;
    int m_nMarketOpenHour = 0;  // local time; open and close both 00:00 = no limit
    int m_nMarketOpenMin = 0;
    int m_nMarketCloseHour = 0;
    int m_nMarketCloseMin = 0;
    int m_nMaxConnections = 1;
    int m_nInactivityTimeout = 60;  // seconds; 0 = never
    bool m_bMultiQuote = true;

    // History and export
    bool m_bAutoExport = false;
    bool m_bAutoExportPurgeDaily = true;
    std::string m_strAutoExportDirDaily;
    std::string m_strAutoExportDirEndDay;
    bool m_bSaveOnExitEndOfDay = false;
    std::int64_t m_tLastPurge = 0;
    bool m_bExportAppend = false;
    int m_nExportType = 0;
    int m_nExportSymbols = 1;
    std::string m_strExportPath;

    // Price alerts
    int m_nAlertType = 0;  // 0 none, 1 flash, 2 to top, 3 beep, 4 wave file
    int m_nAlertFrequency = 0;  // 0 once, 1 repeat
    int m_nAlertFrequencySec = 60;
    std::string m_strAlertWavFile;

    // Network, quote services and proxy
    int m_nQuoteServer = 8;
    int m_nNewsServer = 8;
    int m_nLookupServer = 8;  // -1 = the current quote service
    bool m_bLookupSaveServer = false;
    bool m_bQuoteServerSavePass = false;
    bool m_bProxyEnabled = false;
    std::string m_strProxyHost;
    int m_nProxyPort = 80;
    bool m_bProxySavePass = false;
    std::string m_strProxyCredential;  // "pps1": Base64 of "user:password", in memory only

    // Dial-up
    bool m_bRasEnabled = false;
    std::string m_strRasConnection;
    std::string m_strRasUserName;
    std::string m_strRasPassword;  // in memory only
    bool m_bRasSavePassword = false;
    bool m_bRasClose = false;
    int m_nRasCloseTimeout = 5;  // minutes

    // Ticker bar
    bool m_bDisplayTicker = false;
    COLORREF m_clrTickerBg = 0x000000;
    COLORREF m_clrTickerAlertBg = 0xFF0000;
    COLORREF m_clrTickerStatus = 0xFFFFFF;
    COLORREF m_clrTickerNew = 0x00FFFF;
    COLORREF m_clrTickerOld = 0xFFFFFF;
    COLORREF m_clrTickerPlus = 0x00FF00;
    COLORREF m_clrTickerMinus = 0x0000FF;
    std::string m_strTickerFont = "MS Sans Serif";
    int m_nTickerFontSize = 12;
    int m_nTickerFontWeight = 400;
    bool m_bTickerFontItalic = false;
    int m_nTickerSpeed = 2;  // tick period in 10 ms
    int m_nTickerSmoothness = 3;  // pixels per step
    int m_nTickerFormat = -1;  // -1 as "fractions", 0 fractions, 1 decimals

    // List views
    bool m_bViewFullRow = true;
    bool m_bViewColorIcons = true;
    int m_nViewGrid = 0;  // 0 none, 1 dotted, 2 solid
    bool m_bViewDataTips = true;

    // Charts
    bool m_bGraphHorz = false;
    bool m_bGraphHGrid = true;
    bool m_bGraphVGrid = false;
    int m_nGraphAvgPoints = 5;
    int m_nGraphCurveType = 0;  // 12 = moving average shown
    bool m_bGraphLimitLines = false;
    int m_nGraphRange = 0;  // days: 0 all, 364, 182, 91; -1 custom
    std::int64_t m_tGraphRangeLow = 0;
    std::int64_t m_tGraphRangeHigh = 0;

    // Software update
    std::int64_t m_tLastVer = 0;
    int m_nLastVerServer = 0;
    int m_nLastVerInt = 15;  // days

    // Run-time state, not stored
    bool m_bFirstRun = false;  // no "profile_version" was found
};

inline constexpr int kProfileVersion = 3;

// ---- The table -------------------------------------------------------------------------------

// How a value is stored and what its member holds.
enum class SettingKind
{
    Int,         // int, clamped to [nMin, nMax]
    Bool,        // int 0/1; any non-zero reads as true
    Text,        // text
    Time,        // int seconds since 1970 UTC; negative reads as 0
    Color,       // int COLORREF; the top byte is dropped on load
    HourMinute,  // int packed as low word hour, high word minute
};

struct HourMinuteMembers
{
    int CSettings::*pHour;
    int CSettings::*pMinute;
};

using SettingMember = std::variant<int CSettings::*, bool CSettings::*, std::string CSettings::*,
                                   std::int64_t CSettings::*, COLORREF CSettings::*,
                                   HourMinuteMembers>;

struct CSettingDef
{
    std::string_view pszName;  // the stored value name
    SettingKind kind;
    std::int64_t nDefault;  // Int, Bool, Time, Color, HourMinute (packed)
    std::string_view strDefault;  // Text
    std::int64_t nMin;  // Int only: the range kept on load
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
struct CTimeZoneState
{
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
class IQuoteServerSettings
{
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
std::string ServerOrderValueName(int nServerId);  // "pso%d"

// Applies the stored "pso%d" values: enabled flags and list order. Each service is moved at
// most once, so conflicting positions cannot make the walk loop.
void LoadServerOrder(IQuoteServerSettings& servers, const ISettingsStore& store);
void SaveServerOrder(const IQuoteServerSettings& servers, ISettingsStore& store);
