// Settings: defaults, the round trip of every stored value, clamping, the first run and the
// per-service order values.
#include "model/Settings.h"
#include "model/TimeUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>

using namespace tickora;

namespace {

// The values of the settings table as the program has always stored them; a value missing
// from the table would silently stop being saved.
const std::set<std::string_view> kStoredNames = {
    "profile_version",
    "document_path",
    "save_onexit",
    "forceupper",
    "confirm_sym_delete",
    "confirm_sym_rename",
    "systray",
    "fractions",
    "precision",
    "showzero",
    "thousands",
    "vol100s",
    "topmost",
    "autoresort",
    "commission",
    "autoupdate",
    "update_interval",
    "update_unknown",
    "update_currentcategory",
    "update_noweekends",
    "marketopen",
    "marketclose",
    "max_connections",
    "inactivity_timeout",
    "multiquote",
    "autoexport",
    "autoexport_purge_daily",
    "autoexport_dir_daily",
    "autoexport_dir_endday",
    "save_onexit_endofday",
    "lastpurge",
    "export_append",
    "export_type",
    "export_symbols",
    "export_path",
    "alert_type",
    "alert_frequency",
    "alert_frequency_sec",
    "alert_wavfile",
    "quote_server",
    "news_server",
    "lookup_server",
    "lookup_saveserver",
    "quote_server_savepass",
    "proxy_enabled",
    "proxy_host",
    "proxy_port",
    "proxy_savepass",
    "ras_enabled",
    "ras_connection",
    "ras_username",
    "ras_savepassword",
    "ras_close",
    "ras_close_timeout",
    "displayticker",
    "ticker_bg",
    "ticker_alertbg",
    "ticker_status",
    "ticker_new",
    "ticker_old",
    "ticker_plus",
    "ticker_minus",
    "ticker_font",
    "ticker_fontsize",
    "ticker_fontweight",
    "ticker_fontitalic",
    "ticker_speed",
    "ticker_smoothness",
    "ticker_format",
    "view_fullrow",
    "view_coloricons",
    "view_grid",
    "view_datatips",
    "graph_horz",
    "graph_hgrid",
    "graph_vgrid",
    "graph_avgpoints",
    "graph_curvetype",
    "graph_limitlines",
    "graph_range",
    "graph_rangelow",
    "graph_rangehigh",
    "lastver",
    "lastverserver",
    "lastverint",
    "version_host",
    "version_path",
    "product_url",
};

// The first number is minutes west of UTC, so 300 is UTC-5; the second is 1 for standard time and
// 2 for daylight time. The zone matters only on a first run, so tests that store a profile version
// can pass it without affecting the result.
const CTimeZoneState kNewYorkWinter{300, 1};

// A member as the number the table stores; text members are not numbers.
std::int64_t MemberNumber(const CSettings& s, const CSettingDef& def)
{
    // The table keeps a member pointer in a variant, and the visitor picks the reading by its
    // type, so the tests can compare rows of different types as plain numbers.
    return std::visit(
        [&s](auto p) -> std::int64_t {
            using P = decltype(p);
            // Packs the two members as the store does, hour in the low word and minute in the high
            // word: 9:45 becomes 9 + 45 * 65536 = 2949129. The minute is widened to 64 bits before
            // the shift.
            if constexpr (std::is_same_v<P, HourMinuteMembers>)
                return (s.*p.pHour) | (std::int64_t{s.*p.pMinute} << 16);
            else if constexpr (std::is_same_v<P, std::string CSettings::*>)
                return 0;
            else
                return static_cast<std::int64_t>(s.*p);
        },
        def.member);
}

// Every row set to a value that differs from its default and from its neighbours', within
// its range, so a row wired to the wrong member or a value not written shows up.
CSettings AllChanged()
{
    // Starts from the defaults, because the bool and int branches below derive the new value from
    // the old one.
    CSettings s;
    int i = 0;
    for (const CSettingDef& def : SettingsTable()) {
        ++i;
        std::visit(
            [&](auto p) {
                using P = decltype(p);
                // The types are matched exactly, and whatever has no branch of its own falls into
                // the last one, which casts to int. A new member type in the table therefore needs
                // a branch here.
                if constexpr (std::is_same_v<P, HourMinuteMembers>) {
                    // The remainders keep hours within 1 to 22 and minutes within 1 to 58, so
                    // clamping on load can't alter them, and two rows next to each other get
                    // different values.
                    s.*p.pHour = 1 + i % 22;
                    s.*p.pMinute = 1 + i % 58;
                } else if constexpr (std::is_same_v<P, std::string CSettings::*>)
                    s.*p = "value of " + std::string(def.pszName);
                else if constexpr (std::is_same_v<P, bool CSettings::*>)
                    s.*p = !(s.*p);
                else if constexpr (std::is_same_v<P, std::int64_t CSettings::*>)
                    s.*p = 1700000000 + i;
                else if constexpr (std::is_same_v<P, COLORREF CSettings::*>)
                    s.*p = static_cast<COLORREF>(0x102030 + i);
                else {
                    // int: step away from the default toward the inside of the range.
                    const std::int64_t v =
                        def.nDefault < def.nMax ? def.nDefault + 1 : def.nDefault - 1;
                    // Precision, with default 4 and maximum 6, becomes 5. The update mode, whose
                    // default 2 is also its maximum, steps down to 1. Either way the value
                    // survives clamping unchanged, which the round trip needs.
                    s.*p = static_cast<int>(v);
                }
            },
            def.member);
    }
    return s;
}

TEST(Settings, TableHoldsEveryStoredValueOnceWithDistinctMembers)
{
    // The set alone would hide a repeated name, so the result of each insert is checked as well.
    // The comparison afterwards fails both for a row that is missing and for one not in the list.
    std::set<std::string_view> names;
    for (const CSettingDef& def : SettingsTable())
        EXPECT_TRUE(names.insert(def.pszName).second) << "twice: " << def.pszName;
    EXPECT_EQ(names, kStoredNames);

    const auto table = SettingsTable();
    // Compares each pair of rows once. Two rows with the same member would overwrite each other on
    // load, and whichever came last would win.
    for (std::size_t i = 0; i < table.size(); ++i)
        for (std::size_t j = i + 1; j < table.size(); ++j)
            EXPECT_FALSE(table[i].member == table[j].member)
                << table[i].pszName << " and " << table[j].pszName << " share a member";

    // Every row reaches its member (the round trip below relies on it).
    const CSettings changed = AllChanged();
    // Compared with the changed settings below to show that a step really moved each number. A row
    // that stayed at its default could come back right after loading without ever having been
    // saved.
    const CSettings defaults;
    for (const CSettingDef& def : SettingsTable()) {
        // MemberNumber gives 0 for every text, so the inequality below would fail for text rows.
        if (def.kind == SettingKind::Text)
            continue;
        EXPECT_NE(MemberNumber(changed, def), MemberNumber(defaults, def)) << def.pszName;
    }
}

TEST(Settings, EveryValueRoundTripsWithANonDefaultValue)
{
    const CSettings changed = AllChanged();
    // If nothing had been changed, the round trip would pass even with an empty store, so the test
    // stops here in that case.
    ASSERT_FALSE(changed == CSettings{});
    CMemorySettingsStore store;
    SaveSettings(changed, store);

    CSettings loaded;
    // The store holds a profile version, so this is no first run and the market hours must come
    // from the store, not from the zone.
    LoadSettings(loaded, store, kNewYorkWinter);
    EXPECT_FALSE(loaded.m_bFirstRun);
    // AllChanged altered this member like any other row, but saving writes the constant and
    // ignores the member.
    EXPECT_EQ(loaded.m_nProfileVersion, kProfileVersion) << "always written as 3";

    CSettings expected = changed;
    // The one member that doesn't come back as it was set, so the expectation is adjusted before
    // comparing.
    expected.m_nProfileVersion = kProfileVersion;
    // Goes row by row first so that a failure names the setting; the comparison of the whole
    // objects afterwards could only say that something differs.
    for (const CSettingDef& def : SettingsTable()) {
        if (def.kind == SettingKind::Text)
            EXPECT_EQ(loaded.*std::get<std::string CSettings::*>(def.member),
                      expected.*std::get<std::string CSettings::*>(def.member))
                << def.pszName;
        else
            EXPECT_EQ(MemberNumber(loaded, def), MemberNumber(expected, def)) << def.pszName;
    }
    EXPECT_TRUE(loaded == expected);

    // Only the table's values are written: no credential reaches the file from here.
    std::set<std::string_view> written;
    for (const auto& [key, value] : store.Values())
        written.insert(key.second);
    // The non-default values came back, so the listed names were written. An equal count then
    // leaves no room for a further name.
    EXPECT_EQ(written.size(), kStoredNames.size());
}

// The round trip can't catch a changed layout, since saving and loading would change together.
// This test fixes the stored numbers themselves.
TEST(Settings, MarketHoursArePackedLowWordHourHighWordMinute)
{
    CSettings s;
    s.m_nMarketOpenHour = 9;
    s.m_nMarketOpenMin = 45;
    s.m_nMarketCloseHour = 16;
    s.m_nMarketCloseMin = 30;
    CMemorySettingsStore store;
    SaveSettings(s, store);
    // That is 2949129 for 9:45; the close at 16:30 is 1966096.
    EXPECT_EQ(store.ReadInt("marketopen"), 9 + (45 << 16));
    EXPECT_EQ(store.ReadInt("marketclose"), 16 + (30 << 16));
}

TEST(Settings, AnEmptyStoreGivesDefaultsAndTheFirstRun)
{
    CMemorySettingsStore store;
    CSettings s;
    s.m_nQuoteServer = 3;  // must be reset
    // 480 minutes west in standard time is UTC-8, three hours behind the exchange's zone.
    LoadSettings(s, store, CTimeZoneState{480, 1});

    // No stored profile version means a first run, which takes the market hours from the zone and
    // the other members from their defaults.
    EXPECT_TRUE(s.m_bFirstRun);
    EXPECT_EQ(s.m_nQuoteServer, 8);
    EXPECT_EQ(s.m_nAutoUpdate, 2);
    EXPECT_EQ(s.m_nTickerFormat, -1);
    EXPECT_EQ(s.m_clrTickerAlertBg, 0xFF0000u);
    EXPECT_EQ(s.m_strTickerFont, "MS Sans Serif");
    EXPECT_EQ(s.m_nPrecision, 4);
    EXPECT_EQ(s.m_nUpdateInterval, 15);
    EXPECT_EQ(s.m_nLastVerInt, 15);
    // UTC-8 in standard time: the exchange's 9:45-16:30 seen three hours earlier.
    EXPECT_EQ(s.m_nMarketOpenHour, 6);
    // The shift is in whole hours, so the minutes stay those of the exchange.
    EXPECT_EQ(s.m_nMarketOpenMin, 45);
    EXPECT_EQ(s.m_nMarketCloseHour, 13);
    EXPECT_EQ(s.m_nMarketCloseMin, 30);
}

TEST(Settings, FirstRunIsDecidedByProfileVersionAlone)
{
    struct Case {
        // An empty optional writes nothing at all, which keeps "absent" apart from a stored 0.
        // Both must lead to a first run.
        std::optional<std::int64_t> version;
        bool bFirstRun;
        const char* why;
    };
    const Case cases[] = {
        {std::nullopt, true, "absent"},
        {0, true, "0 counts as absent"},
        {3, false, "written by every save"},
        {1, false, "an older layout is still not a first run"},
    };
    for (const auto& c : cases) {
        CMemorySettingsStore store;
        if (c.version)
            store.WriteInt("profile_version", *c.version);
        // Stored in every case, 10:05, so that the result tells where the opening time came from:
        // 10:05 from the store or 6:45 from the zone.
        store.WriteInt("marketopen", 10 + (5 << 16));
        CSettings s;
        LoadSettings(s, store, CTimeZoneState{480, 1});
        EXPECT_EQ(s.m_bFirstRun, c.bFirstRun) << c.why;
        // A first run ignores stored hours and takes them from the zone.
        EXPECT_EQ(s.m_nMarketOpenHour, c.bFirstRun ? 6 : 10) << c.why;
        EXPECT_EQ(s.m_nMarketOpenMin, c.bFirstRun ? 45 : 5) << c.why;
        if (!c.bFirstRun) {
            // The close is not stored in any case. Outside a first run it must load as 0:00 and
            // not fall back to the hours of the zone. Joining hour and minute into one number
            // checks both at once.
            EXPECT_EQ(s.m_nMarketCloseHour * 100 + s.m_nMarketCloseMin, 0) << "absent: no limit";
        }
    }
}

TEST(Settings, FirstRunMarketHoursFollowTheTimeZone)
{
    struct Case {
        CTimeZoneState tz;
        int open, close;  // hhmm
        const char* why;
    };
    // The expected shift is the zone's bias less the exchange's, which is 300 in state 0 or 1 and
    // 240 in state 2, cut to whole hours. For {480, 1} that is 180 / 60 = 3 hours earlier, so 9:45
    // becomes 6:45. For {-330, 1} it is -630 / 60 = -10.5, cut to 10 hours later, so 9:45 becomes
    // 19:45 and 16:30 becomes 2:30 on the next day.
    const Case cases[] = {
        {{300, 1}, 945, 1630, "the exchange's own zone in winter"},
        {{240, 2}, 945, 1630, "the exchange's own zone in summer"},
        {{300, 2}, 845, 1530, "UTC-5 in daylight time is an hour west of the exchange"},
        {{480, 1}, 645, 1330, "UTC-8"},
        {{-60, 1}, 1545, 2230, "UTC+1"},
        {{270, 1}, 945, 1630, "UTC-4:30 truncates toward zero"},
        {{300, 0}, 945, 1630, "zone without daylight saving reads as standard"},
        {{-180, 1}, 1745, 30, "UTC+3: the close wraps past midnight into an overnight window"},
        {{-600, 1}, 45, 730, "UTC+10: both ends wrap"},
        {{-330, 1}, 1945, 230, "UTC+5:30"},
    };
    for (const auto& c : cases) {
        CSettings s;
        SetFirstRunMarketHours(s, c.tz);
        EXPECT_EQ(s.m_nMarketOpenHour * 100 + s.m_nMarketOpenMin, c.open) << c.why;
        EXPECT_EQ(s.m_nMarketCloseHour * 100 + s.m_nMarketCloseMin, c.close) << c.why;
        // The shifted hour can leave the day: in the UTC+10 case the close is 16 + 15 = 31, which
        // must come back as 7.
        EXPECT_TRUE(s.m_nMarketOpenHour >= 0 && s.m_nMarketOpenHour <= 23) << c.why;
        EXPECT_TRUE(s.m_nMarketCloseHour >= 0 && s.m_nMarketCloseHour <= 23) << c.why;
    }
}

TEST(Settings, TimeZoneStateComesFromLocalTime)
{
    // The time is in seconds since 1970. The expected bias counts minutes west of UTC, so a zone
    // to the east is negative: UTC+5:30 gives -330. A zone without daylight saving is expected in
    // state 1, not 0.
    struct Case {
        const char* tz;
        std::int64_t t;
        CTimeZoneState expected;
    };
    const Case cases[] = {
        {"America/New_York", 1704067200, {300, 1}},  // 2024-01-01
        {"America/New_York", 1719792000, {240, 2}},  // 2024-07-01
        {"UTC", 1719792000, {0, 1}},
        {"Asia/Kolkata", 1719792000, {-330, 1}},
    };
    const char* old = std::getenv("TZ");
    // Copied at once, because setenv may invalidate the text getenv pointed to. Afterwards the old
    // pointer serves just to tell whether TZ was set at all.
    const std::string saved = old ? old : "";
    for (const auto& c : cases) {
        setenv("TZ", c.tz, 1);
        // Has to follow the change of TZ and come before the zone is read, or the state could
        // still be that of the previous case.
        tickora::ApplyZoneChange();
        const CTimeZoneState got = TimeZoneStateAt(c.t);
        // EXPECT and not ASSERT: leaving the function here would skip the restoring below and let
        // later tests run in the wrong zone.
        EXPECT_EQ(got.nBias, c.expected.nBias) << c.tz;
        EXPECT_EQ(got.nState, c.expected.nState) << c.tz;
    }
    // A variable that was not set has to be removed again, since an empty TZ is not the same as
    // none: without TZ the system's own zone applies.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tickora::ApplyZoneChange();
}

// Each value is tried in two ways, loaded from a store and, for int settings, set in memory and
// passed to ClampSettings. Both must end at the same number.
TEST(Settings, ValuesThatFeedFormatsTimersAndIndexesAreClampedOnLoad)
{
    struct Case {
        const char* name;
        std::int64_t stored;
        std::int64_t loaded;
        const char* why;
    };
    // Not every kind is limited alike. An int goes to the nearer end of its range, so a precision
    // of 9 becomes 6. A colour keeps its low 24 bits, so 0xFF123456 becomes 0x123456 and -1
    // becomes 0xFFFFFF. Packed times limit each half separately, so hour 30 and minute 75 become
    // 23:59. A bool turns any non-zero number into 1.
    const Case cases[] = {
        {"precision", 9, 6, "number format: at most six places"},
        {"precision", -3, 0, "no negative places in %0.*lf"},
        {"fractions", 5, 1, "display mode is 0 or 1"},
        {"autoupdate", 7, 2, "three modes"},
        {"max_connections", 0, 1, "zero connections would never fetch"},
        {"max_connections", 50, 9, "the page offers 1-9"},
        {"inactivity_timeout", -1, 0, "negative time-out is off"},
        {"update_interval", 100000, 999, "minutes the page can hold"},
        {"alert_type", 9, 4, "five alert types"},
        {"alert_frequency_sec", -60, 0, "repeat counter compares against it"},
        {"export_symbols", 3, 2, "three radio buttons"},
        {"export_type", -1, 0, "an index into the export formats"},
        {"proxy_port", 70000, 65535, "a TCP port"},
        {"ras_close_timeout", -5, 0, "minutes"},
        {"ticker_speed", 0, 1, "a 0 ms timer period"},
        {"ticker_speed", 40, 9, "slider 1-9"},
        {"ticker_smoothness", -2, 1, "pixels per step"},
        {"ticker_format", -7, -1, "-1, 0 or 1"},
        {"ticker_fontsize", 0, 1, "font height"},
        {"ticker_bg", 0xFF123456, 0x123456, "a colour has no top byte"},
        {"ticker_minus", -1, 0xFFFFFF, "a negative colour"},
        {"view_grid", 5, 2, "none, dotted or solid"},
        {"graph_avgpoints", 12, 9, "moving-average points"},
        {"graph_range", -9, -1, "-1 is the custom range"},
        {"lastverint", 500, 99, "reminder days"},
        {"lastpurge", -100, 0, "a time before 1970"},
        {"marketopen", 30 + (75 << 16), 23 + (59 << 16), "hour 0-23, minute 0-59"},
        {"quote_server", std::int64_t{1} << 40, 2147483647, "out of int range"},
        {"showzero", 7, 1, "any non-zero is on"},
        {"update_unknown", 42, 42, "a value in range is kept"},
    };
    for (const auto& c : cases) {
        const CSettingDef* def = FindSetting(c.name);
        // The definition is dereferenced below, so a name missing from the table ends the test
        // here.
        ASSERT_NE(def, nullptr) << c.name;
        CMemorySettingsStore store;
        // Without a version the load would be a first run and would ignore the stored market
        // hours, so the marketopen case would test nothing.
        store.WriteInt("profile_version", 3);
        store.WriteInt(c.name, c.stored);
        CSettings s;
        LoadSettings(s, store, kNewYorkWinter);
        EXPECT_EQ(MemberNumber(s, *def), c.loaded) << c.name << " " << c.stored << ": " << c.why;

        // ClampSettings applies the same rule to values set in memory.
        CSettings direct;
        // For any other kind the member pointer has a different type and std::get would throw.
        if (def->kind == SettingKind::Int) {
            // Brings the 64-bit number into int range before the cast. A plain cast would cut 2 to
            // the power of 40 down to 0, while the case expects the largest int.
            direct.*std::get<int CSettings::*>(def->member) =
                static_cast<int>(std::clamp<std::int64_t>(c.stored, INT32_MIN, INT32_MAX));
            ClampSettings(direct);
            EXPECT_EQ(MemberNumber(direct, *def), c.loaded) << c.name << " in memory";
        }
    }
}

TEST(Settings, TextsAndWronglyTypedValues)
{
    CMemorySettingsStore store;
    store.WriteInt("profile_version", 3);
    store.WriteString("ticker_font", "");
    store.WriteString("precision", "2");  // a text where a number belongs
    store.WriteInt("proxy_host", 5);      // a number where a text belongs
    CSettings s;
    // A value of the wrong type must affect nobody but itself: it takes its default, and the rest
    // of the load carries on.
    LoadSettings(s, store, kNewYorkWinter);
    EXPECT_EQ(s.m_strTickerFont, "MS Sans Serif") << "an empty face becomes the default";
    EXPECT_EQ(s.m_nPrecision, 4) << "unreadable values take their default";
    EXPECT_EQ(s.m_strProxyHost, "");

    // The second load goes into the same object, so a stored face must replace the default that
    // the first load put there.
    store.WriteString("ticker_font", "Courier New");
    LoadSettings(s, store, kNewYorkWinter);
    EXPECT_EQ(s.m_strTickerFont, "Courier New");
}

// ---- Per-service order and enabled flags ------------------------------------------------------

class FakeServers : public IQuoteServerSettings {
public:
    // The services start in built-in order, each id equal to its position, all enabled and without
    // a credential.
    explicit FakeServers(int n)
    {
        for (int i = 0; i < n; ++i)
            m_list.push_back({i, true, {}});
    }
    int GetServerCount() const override { return static_cast<int>(m_list.size()); }
    // The accessors use at(), which throws on a position outside the list, so a bad position from
    // the code being tested fails the test and doesn't read past the end.
    int GetServerId(int nPos) const override { return m_list.at(nPos).nId; }
    bool IsServerEnabled(int nPos) const override { return m_list.at(nPos).bEnabled; }
    void SetServerEnabled(int nPos, bool b) override { m_list.at(nPos).bEnabled = b; }
    // A move swaps two entries and shifts nobody else: the service at the target goes to the
    // position just left. The expected orders in the tests below depend on this. The calls are
    // counted so a test can limit them.
    void SetServerPosition(int nPos, int nNewPos) override
    {
        std::swap(m_list.at(nPos), m_list.at(nNewPos));
        ++m_nMoves;
    }
    std::string GetServerCredential(int nPos) const override { return m_list.at(nPos).strCred; }
    void SetServerCredential(int nPos, std::string s) override { m_list.at(nPos).strCred = s; }

    // The ids by current position, which is the order the tests compare.
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (const auto& e : m_list)
            ids.push_back(e.nId);
        return ids;
    }

    struct Entry {
        int nId;
        bool bEnabled;
        std::string strCred;
    };
    std::vector<Entry> m_list;
    int m_nMoves = 0;
};

TEST(ServerOrder, AppliesStoredPositionsAndFlags)
{
    struct Case {
        // The stored number is 256 times the enabled flag plus the position, so 256 + 3 means
        // enabled at position 3 and a bare 2 means disabled at position 2.
        std::vector<std::pair<int, std::int64_t>> stored;  // service id, "pso%d"
        std::vector<int> order;
        std::vector<bool> enabled;  // by final position
        const char* why;
    };
    // Because moves are swaps, the conflict case runs like this: service 0 to position 2 turns
    // 0,1,2,3 into 2,1,0,3, then service 1 to position 2 gives 2,0,1,3. The rotation goes through
    // 1,0,2,3 and 2,0,1,3 to 3,0,1,2, where service 3 already stands at 0 and needs no move.
    const Case cases[] = {
        {{}, {0, 1, 2, 3}, {true, true, true, true}, "nothing stored: built-in order, enabled"},
        {{{2, 0 * 256 + 2}}, {0, 1, 2, 3}, {true, true, false, true}, "high byte 0 disables"},
        {{{0, 256 + 3}, {3, 256 + 0}}, {3, 1, 2, 0}, {true, true, true, true}, "a swap"},
        {{{0, 256 + 2}, {1, 256 + 2}},
         {2, 0, 1, 3},
         {true, true, true, true},
         "two claim position 2: each moves once and the later one ends there"},
        {{{1, 256 + 200}},
         {0, 1, 2, 3},
         {true, true, true, true},
         "a position past the list leaves the service in place"},
        {{{0, 256 + 1}, {1, 256 + 2}, {2, 256 + 3}, {3, 256 + 0}},
         {3, 0, 1, 2},
         {true, true, true, true},
         "a rotation"},
    };
    for (const auto& c : cases) {
        CMemorySettingsStore store;
        for (const auto& [id, v] : c.stored)
            store.WriteInt(ServerOrderValueName(id), v);
        // As many services as the cases describe; a service without a stored number keeps its
        // place and stays enabled.
        FakeServers servers(4);
        LoadServerOrder(servers, store);
        EXPECT_EQ(servers.Ids(), c.order) << c.why;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(servers.IsServerEnabled(i), c.enabled[i]) << c.why << " pos " << i;
        // One move per service at most. Two services claiming the same position must not push each
        // other back and forth.
        EXPECT_LE(servers.m_nMoves, 4) << c.why;
    }
}

TEST(ServerOrder, SaveWritesEnabledAndPositionAndLoadRestoresIt)
{
    // Twelve services, so that ids and positions with two digits are covered as well.
    FakeServers servers(12);
    // Service 11 is now first and service 0 last. The next line swaps services 3 and 5 in the same
    // way, and position 4 still holds service 4 when it is disabled.
    servers.SetServerPosition(0, 11);
    servers.SetServerPosition(3, 5);
    servers.SetServerEnabled(4, false);
    CMemorySettingsStore store;
    SaveServerOrder(servers, store);
    // The name carries the service id and the number carries the position. Service 11 was swapped
    // to the front, so pso11 holds 256 + 0.
    EXPECT_EQ(store.ReadInt("pso11"), 256 + 0);
    EXPECT_EQ(store.ReadInt("pso0"), 256 + 11);
    // The disabled service still has its position stored, so it returns to the same place when
    // loaded.
    EXPECT_EQ(store.ReadInt("pso4"), 0 + 4);

    // Starts in built-in order with everything enabled, so the order and the disabled flag
    // compared below can only have come from the store.
    FakeServers restored(12);
    LoadServerOrder(restored, store);
    EXPECT_EQ(restored.Ids(), servers.Ids());
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(restored.IsServerEnabled(i), servers.IsServerEnabled(i)) << i;
    // The name of a credential value is formed from the service id as well, with a prefix of its
    // own, so it can't collide with the order values.
    EXPECT_EQ(ServerCredentialValueName(8), "pss8");
}

}  // namespace
