// The quote-service record: its key table, SetParam's value rules, defaults and copying.
#include "quotes/QuoteServer.h"

#include "model/StockInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

using namespace tickora;

namespace {

// Reads one setting back as text. An unknown key is recorded as a failure but does not end the
// test, because gtest's ASSERT macros cannot be used in a function that returns a value. The text
// comes back in GetParam's form: a number in decimal, a character as its code.
std::string Param(const CQuoteServer& s, std::string_view key)
{
    std::string v;
    EXPECT_TRUE(s.GetParam(key, v)) << key;
    return v;
}

// Calls SetDefaults explicitly, so the expectations below rest on the default table and not on
// what the constructor leaves behind.
CQuoteServer Defaults()
{
    CQuoteServer s;
    s.SetDefaults();
    return s;
}

// One SetParam call and its outcome. The result and the stored text are separate facts: "\\x22" is
// accepted yet stores nothing, while an empty character value is refused. Codes keep their low
// byte, so 300 (0x12C) becomes 0x2C, which is 44. 4294967296 is 2^32, whose low byte is 0; the
// expected 255 therefore shows that the number saturates at 32 bits before it is cut.
struct SetParamCase {
    const char* key;
    const char* value;
    bool result;
    const char* stored;  // GetParam text afterwards; nullptr: unchanged from the default
    const char* why;
};

class SetParamTest : public testing::TestWithParam<SetParamCase> {};

TEST_P(SetParamTest, StoresWhatTheValueRulesSay)
{
    // This GetParam is gtest's, inherited by the fixture, and returns the current row. The
    // two-argument GetParam of CQuoteServer is a different function.
    const SetParamCase& c = GetParam();
    CQuoteServer s = Defaults();
    std::string before;
    // The result is ignored because some rows use keys that do not exist; for those the text
    // simply stays empty and is not used later.
    s.GetParam(c.key, before);
    EXPECT_EQ(s.SetParam(c.key, c.value), c.result) << c.why;
    // An unknown key has nothing to read back, and Param would report it as a failure, so those
    // rows check the returned false alone.
    if (CQuoteServer::FindServerParamKey(c.key) >= 0) {
        EXPECT_EQ(Param(s, c.key), c.stored ? std::string(c.stored) : before) << c.why;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, SetParamTest, testing::Values(
    SetParamCase{"pO", "-4", true, "-4", "negative offsets are allowed"},
    SetParamCase{"pO", "4x", true, "4", "atoi stops at the first non-digit"},
    SetParamCase{"pO", "", true, "0", "an empty number is 0"},
    SetParamCase{"pO", "  +7", true, "7", "atoi skips blanks and takes a sign"},
    SetParamCase{"pO", "99999999999", true, "2147483647", "an overflow saturates, never wraps"},
    SetParamCase{"pO", "-99999999999", true, "-2147483648", "an underflow saturates"},
    SetParamCase{"pK", "", true, "", "a text may be emptied"},
    SetParamCase{"pK", " Last =x", true, " Last =x", "texts are copied unchanged"},
    SetParamCase{"LiT", "\\34", true, "34", "backslash and decimal code: a double quote"},
    SetParamCase{"LiT", "\\x22", true, nullptr, "'x' is no digit and no known escape: nothing stored"},
    SetParamCase{"LiT", "\\0x22", true, "34", "strtoul base 0 reads hexadecimal"},
    SetParamCase{"LiT", "\\042", true, "34", "strtoul base 0 reads a leading 0 as octal"},
    SetParamCase{"LiT", "\\0x", true, "0", "\"0x\" without a hex digit is the number 0"},
    SetParamCase{"LiT", "\\4294967296", true, "255", "too large for strtoul: its maximum, low byte 0xFF"},
    SetParamCase{"LiT", "\\0x100000000", true, "255", "the same for hexadecimal"},
    SetParamCase{"LiT", "\\n", true, "10", "known escape"},
    SetParamCase{"LiT", "\\t", true, "9", "known escape"},
    SetParamCase{"LiT", "\\r", true, "13", "known escape"},
    SetParamCase{"LiT", "\\b", true, "8", "known escape"},
    SetParamCase{"LiT", "\\\\", true, nullptr, "any other escape is accepted and stores nothing"},
    SetParamCase{"LiT", "\\", true, "92", "a lone backslash is an ordinary first character"},
    SetParamCase{"asHSC", "x", true, "120", "first character"},
    SetParamCase{"asHSC", "120", true, "120", "a leading digit means a character code"},
    SetParamCase{"asHSC", "62", true, "62", "'>' by its code"},
    SetParamCase{"asHSC", "300", true, "44", "codes keep their low byte"},
    SetParamCase{"asHSC", "xyz", true, "120", "only the first character counts"},
    SetParamCase{"MsS", "", false, nullptr, "an empty character value is refused"},
    SetParamCase{"PK", "x", false, nullptr, "keys are case-sensitive"},
    SetParamCase{"pO ", "3", false, nullptr, "a key with a trailing blank is no key"},
    SetParamCase{"", "3", false, nullptr, "the empty key"}));
// clang-format on

TEST(QuoteServerKeys, TableHoldsEveryKeyOnceEachSettingItsOwnMember)
{
    // The count is pinned on purpose: adding or removing a key means changing this number and the
    // out-of-range index below. A wrong count stops the test here.
    ASSERT_EQ(CQuoteServer::GetKeyCount(), 163);
    std::set<std::string_view> seen;
    for (int i = 0; i < CQuoteServer::GetKeyCount(); ++i) {
        const std::string_view key = CQuoteServer::GetKeyAt(i);
        // The set holds views, not copies, so it relies on the table's key text outliving this
        // loop. The second member of insert's result is false when the key was already there.
        EXPECT_TRUE(seen.insert(key).second) << "duplicate key " << key;
        // Looking a key up must lead back to the row it came from, so the index from
        // FindServerParamKey can be used with GetKeyAt.
        EXPECT_EQ(CQuoteServer::FindServerParamKey(key), i);
    }
    // Valid indexes run from 0 to 162. One past the end and a negative index both give an empty
    // view.
    EXPECT_TRUE(CQuoteServer::GetKeyAt(163).empty());
    EXPECT_TRUE(CQuoteServer::GetKeyAt(-1).empty());

    // A row pointing at another row's member shows up as a second key changing.
    const CQuoteServer base = Defaults();
    for (int i = 0; i < CQuoteServer::GetKeyCount(); ++i) {
        // Each key starts from a new copy of the defaults; otherwise the changes of earlier rounds
        // would show up as differences in the inner loop.
        CQuoteServer s = base;
        const std::string_view key = CQuoteServer::GetKeyAt(i);
        // "7" is accepted by each kind of key and differs from the defaults, which are words,
        // blanks, 0, 1, -1 or 32. A new default of 7 would make the next check fail although the
        // key works.
        ASSERT_TRUE(s.SetParam(key, "7"));
        EXPECT_NE(Param(s, key), Param(base, key)) << key << " did not change";
        for (int j = 0; j < CQuoteServer::GetKeyCount(); ++j) {
            if (j == i)
                continue;
            const std::string_view other = CQuoteServer::GetKeyAt(j);
            EXPECT_EQ(Param(s, other), Param(base, other)) << key << " also changed " << other;
        }
    }
}

TEST(QuoteServerKeys, KindOfEachKeyFollowsItsValueRule)
{
    // "7" is text 7, number 7, or the character with code 7; "Q" tells them apart.
    for (int i = 0; i < CQuoteServer::GetKeyCount(); ++i) {
        const std::string_view key = CQuoteServer::GetKeyAt(i);
        CQuoteServer s = Defaults();
        // A text key keeps "Q", a number key gets 0 because atoi finds no digit, and a character
        // key gets 81, the code of 'Q'.
        s.SetParam(key, "Q");
        const std::string v = Param(s, key);
        EXPECT_TRUE(v == "Q" || v == "0" || v == "81") << key << " -> " << v;
    }
}

TEST(QuoteServerDefaults, SetDefaultsGivesTheDocumentedValues)
{
    CQuoteServer s;
    // The record is dirtied first, so that SetDefaults has to reset these members itself and
    // cannot pass on what the constructor did.
    s.SetParam("pO", "9");
    s.m_strName = "x";
    s.m_bSettingsApplied = true;
    s.m_tLastFailure = 99;
    s.SetDefaults();
    // Values are written the way GetParam returns them, so the blank in MsS appears as its code
    // "32" and an unset text as "".
    const std::pair<const char*, const char*> expected[] = {
        {"pK", "Price"},     {"nK", "NAV"},        {"mK", "Yield"},     {"cK", "Change"},
        {"bK", "Bid"},       {"aK", "Ask"},        {"vK", "Volume"},    {"thK", "High"},
        {"tlK", "Low"},      {"yhK", "Week High"}, {"ylK", "Week Low"}, {"peK", "P/E Ratio"},
        {"exK", "Exchange"}, {"urlfS", "1"},       {"Mms", "1"},        {"MsS", "32"},
        {"MrspT", "-1"},     {"cC", "1"},          {"vM", "1"},         {"pO", "0"},
        {"url", ""},         {"optR", "0"},        {"iK", ""},          {"cdK", ""},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(Param(s, key), value) << key;
    // These members are read directly, not through GetParam, so the loops over the key table do
    // not cover them here.
    EXPECT_EQ(s.m_nId, -1);
    EXPECT_TRUE(s.m_bEnabled);
    EXPECT_TRUE(s.m_bCredentialsAccepted);
    EXPECT_FALSE(s.m_bExchangeChoice);
    EXPECT_TRUE(s.m_strName.empty());
    EXPECT_FALSE(s.m_bSettingsApplied);
    EXPECT_EQ(s.m_tLastFailure, 0);

    // Every key without a listed default is empty or 0.
    std::set<std::string> listed;
    // Collects the names already checked, so that the loop below can hold the remaining keys to
    // the empty-or-0 rule. A key that gains another default must be added to the table above.
    for (const auto& [key, value] : expected)
        listed.insert(key);
    for (int i = 0; i < CQuoteServer::GetKeyCount(); ++i) {
        // The set stores std::string, and its count does not accept a string_view, hence the
        // conversion.
        const std::string key(CQuoteServer::GetKeyAt(i));
        if (!listed.count(key)) {
            const std::string v = Param(s, key);
            EXPECT_TRUE(v.empty() || v == "0") << key << " = " << v;
        }
    }
}

TEST(QuoteServerCopy, CopiesEverythingButTheRunTimeState)
{
    CQuoteServer source = Defaults();
    // Key 0 gets "1", key 1 gets "2" and so on up to "163". The values differ from each other and
    // none is 0, so a member that is left out or mixed up with another one is noticed.
    for (int i = 0; i < CQuoteServer::GetKeyCount(); ++i)
        source.SetParam(CQuoteServer::GetKeyAt(i), std::to_string(i + 1));
    source.m_strName = "Source";
    source.m_nId = 4;
    source.m_bEnabled = false;
    source.m_strCredentials = "dXNlcjpwdw==";
    source.m_bCredentialsAccepted = false;
    source.m_bExchangeChoice = true;
    source.m_bSettingsApplied = true;
    source.m_tLastFailure = 1000;

    CQuoteServer target = Defaults();
    // The two run-time members get values that differ from the source's true and 1000, so the
    // checks can tell whether assignment kept the target's own state or took over the source's.
    target.m_bSettingsApplied = false;
    target.m_tLastFailure = 2000;  // it failed a second ago
    target = source;
    for (int i = 0; i < CQuoteServer::GetKeyCount(); ++i)
        EXPECT_EQ(Param(target, CQuoteServer::GetKeyAt(i)),
                  Param(source, CQuoteServer::GetKeyAt(i)));
    EXPECT_EQ(target.m_strName, "Source");
    EXPECT_EQ(target.m_nId, 4);
    EXPECT_FALSE(target.m_bEnabled);
    EXPECT_EQ(target.m_strCredentials, "dXNlcjpwdw==");
    EXPECT_FALSE(target.m_bCredentialsAccepted);
    EXPECT_TRUE(target.m_bExchangeChoice);
    EXPECT_FALSE(target.m_bSettingsApplied);
    EXPECT_EQ(target.m_tLastFailure, 2000);

    // A copy-constructed record is a new record: no run-time state either.
    const CQuoteServer fresh(source);
    EXPECT_EQ(fresh.m_strName, "Source");
    EXPECT_FALSE(fresh.m_bSettingsApplied);
    EXPECT_EQ(fresh.m_tLastFailure, 0);
}

// The qL text is indexed by the symbol kind: in "SFMOI..." index 4 is 'I' and index 1 is 'F'. The
// text has 8 characters, so kind 8 lies past the end and falls back to the first letter, as do a
// '.' and a negative kind. An empty text has no first letter and gives NUL.
TEST(QuoteServerTypeLetter, PicksTheLetterOfTheSymbolKind)
{
    struct Case {
        const char* qL;
        int kind;
        char expected;
    } cases[] = {
        {"SFMOI...", 4, 'I'},  // index
        {"SFMOI...", 8, 'S'},  // cash: past the end, the first letter
        {"SFMOI...", 1, 'F'},  // mutual fund
        {"SM.OI...", 2, 'S'},  // '.' means: use the first letter
        {"SM.OI...", 3, 'O'},  // '#' symbols
        {"SM.OI...", -1, 'S'}, {"", 4, '\0'},
    };
    for (const Case& c : cases) {
        CQuoteServer s = Defaults();
        s.SetParam("qL", c.qL);
        EXPECT_EQ(s.GetTypeLetter(c.kind), c.expected) << c.qL << " kind " << c.kind;
    }
    // From a record: the kind of its symbol.
    CQuoteServer s = Defaults();
    s.SetParam("qL", "SFMOI...");
    // 'I' and 'M' each occur once in the text, so they prove kinds 4 and 2. The 'S' for cash is
    // the first letter, which the fallback also gives.
    EXPECT_EQ(s.GetTypeLetter(CStockInfo("^DJI")), 'I');
    EXPECT_EQ(s.GetTypeLetter(CStockInfo("@CASH")), 'S');
    EXPECT_EQ(s.GetTypeLetter(CStockInfo("ABCXX")), 'M');
}

}  // namespace
