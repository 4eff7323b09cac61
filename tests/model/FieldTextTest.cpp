// Field texts and number formatting: decimals or 64ths, thousands separators, blank zeros,
// volumes in hundreds, dates, and setting fields from text.
#include "model/StockInfo.h"

#include "model/FieldIds.h"

#include "CommaDecimalLocale.h"
#include "ModelTestTime.h"

#include <functional>
#include <iterator>
#include <vector>

using namespace tickora;

namespace {

// Compares formatted numbers, dates and whole fields with exact strings, then goes the other way
// and stores fields from text. Decimals() is the base display format; Fractions() and the variants
// inside the tests copy it and change a switch or two, so a differing result points at that
// switch. FormatNumber and SplitFraction are tried on their own first, then fields are read and
// set through GetFieldText, GetFieldValue and SetFieldFromText on a stock record. The FieldText
// fixture fixes the present moment in the format, since the texts for the last trade and the
// current date depend on it.
CDisplayFormat Decimals()
{
    CDisplayFormat f;
    f.m_nFractions = 1;
    f.m_nPrecision = 4;
    f.m_bShowZero = true;
    f.m_bThousands = false;
    return f;
}

// Precision 4 is kept from Decimals() and still matters here: a value that is no multiple of 1/64,
// such as 12.1, falls back to decimals and reads 12.1000.
CDisplayFormat Fractions()
{
    CDisplayFormat f = Decimals();
    f.m_nFractions = 0;
    return f;
}

TEST(FormatNumber, Table)
{
    struct Case {
        const char* symbol;
        double v;
        unsigned nFormat;
        bool bDecimal;
        CDisplayFormat fmt;
        const char* want;
        const char* why;
    };
    CDisplayFormat thousands = Decimals();
    thousands.m_bThousands = true;
    CDisplayFormat fracThousands = Fractions();
    fracThousands.m_bThousands = true;
    CDisplayFormat blank = Decimals();
    blank.m_bShowZero = false;
    CDisplayFormat precision2 = Decimals();
    precision2.m_nPrecision = 2;
    CDisplayFormat fractions2 = Fractions();
    fractions2.m_nFractions = 2;
    // Fractions are counted in 64ths and then reduced: 12.5 is 12 and 32/64, which becomes 12 1/2.
    // In decimals the exact binary value decides the rounding: 2.5 is a true tie and goes to the
    // even 2, while the double for 2.345 lies slightly above it and gives 2.35. FMT_DECIMAL2,
    // FMT_DECIMAL4 and FMT_INTEGER fix the number of places whatever the format's precision says.
    const Case cases[] = {
        {"X", 12.5, FMT_USER, false, Fractions(), "12 1/2", "32/64 reduces to 1/2"},
        {"X", 0.25, FMT_USER, false, Fractions(), "1/4", "no whole part"},
        {"X", 12.0, FMT_USER, false, Fractions(), "12", "no fraction part"},
        {"X", 12.1, FMT_USER, false, Fractions(), "12.1000", "not a multiple of 1/64"},
        {"X", -2.5, FMT_USER, false, Fractions(), "-2 1/2", "sign on the whole part only"},
        {"X", -0.5, FMT_USER, false, Fractions(), "-1/2", "sign on the numerator"},
        {"X", -12.25, FMT_USER, false, Fractions(), "-12 1/4", "a negative whole and fraction"},
        {"X", 0.015625, FMT_USER, false, Fractions(), "1/64", "the finest step alone"},
        {"X", -0.0, FMT_USER, false, Fractions(), "0", "negative zero shows as zero"},
        {"X", 3.015625, FMT_USER, false, Fractions(), "3 1/64", "the finest step"},
        {"X", 12.5, FMT_USER, false, fractions2, "12 1/2", "any value but 1 means 64ths"},
        {"X", 12.5, FMT_USER, true, Fractions(), "12.5000", "decimals forced"},
        {"^DJI", 12.5, FMT_USER, false, Fractions(), "12.5000", "an index never in fractions"},
        {"$INDU", 12.5, FMT_USER, false, Fractions(), "12.5000", "an index never in fractions"},
        {"$", 12.5, FMT_USER, false, Fractions(), "12 1/2", "'$' alone is no index"},
        {"X", 0, FMT_USER, false, blank, "", "blank zeros"},
        {"X", -0.0, FMT_USER, false, blank, "", "negative zero is zero too"},
        {"X", 0, FMT_USER, false, Fractions(), "0", "zero in fractions"},
        {"X", 0, FMT_USER, false, Decimals(), "0.0000", "zero with precision 4"},
        {"X", 1234.5, FMT_DECIMAL2, true, thousands, "1,234.50", ""},
        {"X", 999.99, FMT_DECIMAL2, true, thousands, "999.99", "no separator below 1000"},
        {"X", 1234567.891, FMT_USER, true, thousands, "1,234,567.8910", ""},
        {"X", -123456, FMT_INTEGER, true, thousands, "-123,456", "no comma after the sign"},
        {"X", 123456, FMT_USER, false, fracThousands, "123456", "fractions get no separators"},
        {"X", 2.345, FMT_USER, false, precision2, "2.35", "precision 2 (rounded as printf)"},
        {"X", 2.5, FMT_INTEGER, true, Decimals(), "2", "'%0.0lf' rounds half to even"},
        {"X", 1.23456, FMT_DECIMAL4, true, precision2, "1.2346", "1102 is always 4 places"},
    };
    for (const auto& c : cases) {
        const CStockInfo s(c.symbol);
        // Starts filled so that the blank-zero cases prove the text is replaced, not left alone or
        // appended to.
        std::string text = "stale";
        s.FormatNumber(c.v, text, c.nFormat, c.bDecimal, c.fmt);
        EXPECT_EQ(text, c.want) << c.symbol << " " << c.v << ": " << c.why;
    }
}

TEST(FormatNumber, DecimalPointIsAlwaysAPoint)
{
    // Field texts reach files and the clipboard: under a comma locale they must still read
    // back as the same numbers, and the texts read from files must still mean what they say.
    CDisplayFormat f = Decimals();
    f.m_bThousands = true;
    CDisplayFormat precision6 = f;
    precision6.m_nPrecision = 6;
    struct Case {
        double v;
        unsigned nFormat;
        const CDisplayFormat* fmt;
        const char* want;
        const char* why;
    };
    // 1e15 + 0.25 is held exactly, because doubles of that size are 1/8 apart, so all six places
    // can be checked.
    const Case cases[] = {
        {1234.5, FMT_DECIMAL2, &f, "1,234.50", "the everyday path"},
        {2.5, FMT_INTEGER, &f, "2", "a tie, settled by the exact path"},
        {1e15 + 0.25, FMT_USER, &precision6, "1,000,000,000,000,000.250000",
         "too large for the everyday path"},
        {-0.125, FMT_USER, &f, "-0.1250", "a sign before the point"},
    };
    std::vector<std::string> got;
    CStockInfo s("X");
    {
        CommaDecimalLocale comma;
        ASSERT_TRUE(comma.Active());
        for (const auto& c : cases) {
            std::string text;
            s.FormatNumber(c.v, text, c.nFormat, true, *c.fmt);
            got.push_back(text);
        }
        // The comma has to be skipped as a thousands separator. Read as this locale's decimal
        // point it would give 1.234 instead of 1234.5.
        s.SetFieldFromText(FIELD_PRICE, "1,234.5");
        s.SetFieldFromText(FIELD_VOLUME100, "12.5");
        s.SetFieldFromText(FIELD_ASK, "3 1/2");
        // This extra entry lands behind the ones for the cases; the loop below stops at the size
        // of cases, and got.back() checks it.
        got.push_back(s.GetFieldText(FIELD_PRICE, false, f));
    }
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(got[i], cases[i].want) << cases[i].why;
    EXPECT_EQ(s.m_dLast, 1234.5);
    EXPECT_EQ(s.m_dVolume, 1250) << "the setter gets 12.5, not 12";
    EXPECT_EQ(s.m_dAsk, 3.5);
    EXPECT_EQ(got.back(), "1,234.5000");
}

TEST(FormatNumber, SplitFraction)
{
    double i = 0, n = 0, d = 0;
    // 0.375 is 24/64, which reduces to 3/8.
    EXPECT_TRUE(CStockInfo::SplitFraction(7.375, &i, &n, &d));
    EXPECT_EQ(i, 7);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(d, 8);
    EXPECT_TRUE(CStockInfo::SplitFraction(7, &i, &n, &d));
    EXPECT_EQ(n, 0);
    // 7.1 times 64 is 454.4, not a whole number, so there is no fraction to give.
    EXPECT_FALSE(CStockInfo::SplitFraction(7.1, &i, &n, &d));
}

class FieldText : public NewYorkTime {
protected:
    void SetUp() override
    {
        // The time zone has to be in place before MakeLocalDateTime turns a New York wall time
        // into m_tNow.
        NewYorkTime::SetUp();
        fmt = Decimals();
        fmt.m_tNow = MakeLocalDateTime(2024, 5, 14, 15, 0);
    }
    CDisplayFormat fmt;
};

TEST_F(FieldText, Table)
{
    CStockInfo s("MSFT");
    s.m_strCompany = "Microsoft";
    s.m_strExchange = "NASDAQ";
    s.m_dLast = 30.5;
    s.m_dChange = -0.25;
    s.m_dPercentChange = -0.8130;
    s.m_dVolume = 1234567;
    s.m_dOpenInterest = 12.5;
    s.m_nBidSize = 3;
    s.m_nAskSize = 7;
    s.m_nLastTradeSize = 200;
    s.m_tLastUpdate = MakeLocalDateTime(2024, 5, 14, 9, 35);
    s.m_tLastTrade = MakeLocalDateTime(2024, 5, 14, 9, 35);
    // The totals in the table follow from this lot and the price of 30.5: basis 10 x 20 = 200,
    // cost 200 + 5 = 205, value 10 x 30.5 = 305, gain 305 - 205 = 100, and 100 / 205 = 48.78
    // percent. The average basis stays 20 because it leaves the commission out.
    auto lot = std::make_unique<CPurchaseLot>();
    lot->m_dShares = 10;
    lot->m_dPrice = 20;
    lot->m_dCommission = 5;
    s.AddLot(std::move(lot));

    CDisplayFormat fractions = fmt;
    fractions.m_nFractions = 0;
    CDisplayFormat vol100 = fmt;
    vol100.m_bVol100s = true;
    CDisplayFormat vol100k = vol100;
    vol100k.m_bThousands = true;
    CDisplayFormat longDate = fmt;
    longDate.m_bLongDate = true;
    struct Case {
        int id;
        const CDisplayFormat* f;
        const char* want;
        const char* why;
    };
    // Ids 0 and 44 lie just outside the range and give empty text, while the unused id 10 lies
    // inside it and gives a formatted zero. The percent, total and size fields keep their own
    // fixed form, so the user's precision of 4 does not reach them, and -0.8130 reads -0.81 even
    // with fractions on.
    const Case cases[] = {
        {FIELD_SYMBOL, &fmt, "MSFT", ""},
        {FIELD_NAME, &fmt, "Microsoft", ""},
        {FIELD_EXCHANGE, &fmt, "NASDAQ", ""},
        {FIELD_PRICE, &fmt, "30.5000", "user format"},
        {FIELD_PRICE, &fractions, "30 1/2", ""},
        {FIELD_CHANGE, &fractions, "-1/4", ""},
        {FIELD_PERCENT_CHANGE, &fractions, "-0.81", "always two decimals"},
        {FIELD_VOLUME, &fmt, "1234567", ""},
        {FIELD_VOLUME, &vol100, "12346", "hundreds, rounded"},
        {FIELD_VOLUME, &vol100k, "12,346", ""},
        {FIELD_VOLUME100, &fmt, "12346", ""},
        {FIELD_OPEN_INTEREST, &fmt, "12", "'%0.0lf' rounds 12.5 to even"},
        {FIELD_OPEN_INTEREST, &fractions, "12 1/2", "open interest honours fractions"},
        {10, &fmt, "0.0000", "an unused id formats 0"},
        {FIELD_SHARES, &fmt, "10.0000", ""},
        {FIELD_AVG_BASIS, &fmt, "20.0000", ""},
        {FIELD_TOTAL_BASIS, &fmt, "200.00", ""},
        {FIELD_TOTAL_COMMISSION, &fmt, "5.00", ""},
        {FIELD_TOTAL_COST, &fmt, "205.00", ""},
        {FIELD_CURRENT_VALUE, &fmt, "305.00", ""},
        {FIELD_GAIN, &fmt, "100.00", ""},
        {FIELD_PERCENT_GAIN, &fmt, "48.78", ""},
        {FIELD_LAST_UPDATE, &fmt, "05/14 09:35", ""},
        {FIELD_LAST_UPDATE, &longDate, "05/14/24 09:35", "the long form for files"},
        {FIELD_UPDATE_DATE, &fmt, "05/14/24", ""},
        {FIELD_UPDATE_DATE4, &fmt, "05/14/2024", ""},
        {FIELD_UPDATE_TIME, &fmt, "09:35", ""},
        {FIELD_BID_SIZE, &fmt, "3", ""},
        {FIELD_ASK_SIZE, &fmt, "7", ""},
        {FIELD_LAST_SIZE, &fmt, "200", ""},
        {FIELD_BID_X_ASK, &fmt, "3x7", ""},
        {FIELD_LAST_TRADE, &fmt, "09:35", "today: the time"},
        {FIELD_CURRENT_DATE, &fmt, "05/14/24", ""},
        {FIELD_CURRENT_TIME, &fmt, "15:00", ""},
        {FIELD_CURRENT_DATETIME, &fmt, "05/14/24 15:00", ""},
        {0, &fmt, "", "outside 1-43"},
        {44, &fmt, "", "outside 1-43"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.GetFieldText(c.id, false, *c.f), c.want) << "field " << c.id << ": " << c.why;
}

// A fresh record has no lots, so its gains are zero, and these stay blank although fmt shows zeros
// elsewhere.
TEST_F(FieldText, GainsStayEmptyAtZeroAndCashIsDecimal)
{
    CStockInfo s("X");
    EXPECT_EQ(s.GetFieldText(FIELD_GAIN, false, fmt), "") << "even with showzero on";
    EXPECT_EQ(s.GetFieldText(FIELD_PERCENT_GAIN, false, fmt), "");
    EXPECT_EQ(s.GetFieldText(FIELD_LAST_UPDATE, false, fmt), "") << "never updated";
    s.m_tLastTrade = -1;
    EXPECT_EQ(s.GetFieldText(FIELD_LAST_TRADE, false, fmt), "") << "-1 is no trade";

    CDisplayFormat fractions = fmt;
    fractions.m_nFractions = 0;
    // With fractions on, an ordinary symbol would read 100 1/2 here; @CASH keeps decimals.
    CStockInfo cash("@CASH");
    cash.m_dLast = 100.5;
    EXPECT_EQ(cash.GetFieldText(FIELD_PRICE, false, fractions), "100.5000");
}

// The same day is not enough to show a time: 00:00 is where a date without a time is stored, so a
// trade at that moment shows its date.
TEST_F(FieldText, LastTradeShowsTheTimeOnlyForTodayAfterMidnight)
{
    struct Case {
        Time64 t;
        const char* want;
    };
    const Case cases[] = {
        {MakeLocalDateTime(2024, 5, 14, 9, 35), "09:35"},
        {MakeLocalDateTime(2024, 5, 14, 0, 0), "05/14"},   // today at 00:00: a date
        {MakeLocalDateTime(2024, 5, 13, 9, 35), "05/13"},  // yesterday
    };
    for (const auto& c : cases) {
        CStockInfo s("X");
        s.m_tLastTrade = c.t;
        EXPECT_EQ(s.GetFieldText(FIELD_LAST_TRADE, false, fmt), c.want);
    }
}

// Values come back as numbers that can be compared, and volume in hundreds is divided: 250 gives
// 2.5. The text field, the integer field and the id without a row give 0, so a 0 does not prove
// that the field holds zero.
TEST_F(FieldText, FieldValuesForSorting)
{
    CStockInfo s("X");
    s.m_dLast = 4;
    s.m_nBidSize = 9;
    s.m_dVolume = 250;
    EXPECT_EQ(s.GetFieldValue(FIELD_PRICE), 4);
    EXPECT_EQ(s.GetFieldValue(FIELD_VOLUME100), 2.5);
    EXPECT_EQ(s.GetFieldValue(FIELD_BID_SIZE), 0) << "int rows have no value";
    EXPECT_EQ(s.GetFieldValue(FIELD_SYMBOL), 0);
    EXPECT_EQ(s.GetFieldValue(34), 0);
    // FindStockField returns a position in the field table, not an id, and -1 where the id has no
    // row. The 35 for FIELD_TOTAL_COST ties the test to the table's order, so inserting a row
    // before it changes this number.
    EXPECT_EQ(CStockInfo::FindStockField(FIELD_SYMBOL), 0);
    EXPECT_EQ(CStockInfo::FindStockField(FIELD_TOTAL_COST), 35);
    EXPECT_EQ(CStockInfo::FindStockField(10), -1);
    EXPECT_EQ(CStockInfo::FindStockField(-5), -1);
    EXPECT_EQ(CStockInfo::FindStockField(1000), -1);
}

// The result says whether the id has a row, not whether anything was stored: N/A for a price and
// 12 for the shares both return true and leave the record as it was.
TEST_F(FieldText, SetFieldFromText)
{
    struct Case {
        int id;
        const char* text;
        bool result;
        std::function<bool(const CStockInfo&)> check;
        const char* why;
    };
    const Case cases[] = {
        {10, "5", false, [](const CStockInfo& s) { return s.m_dLast == 7; }, "no row"},
        {34, "5x6", false, [](const CStockInfo& s) { return s.m_nBidSize == 2; }, "no row"},
        {FIELD_PRICE, "", true, [](const CStockInfo& s) { return s.m_dLast == 7; },
         "empty text changes nothing"},
        {FIELD_PRICE, "1,234 1/2", true, [](const CStockInfo& s) { return s.m_dLast == 1234.5; },
         "HTML number with thousands"},
        {FIELD_PRICE, "N/A", true, [](const CStockInfo& s) { return s.m_dLast == 7; },
         "an unreadable number keeps the value"},
        {FIELD_NAME, "", true, [](const CStockInfo& s) { return s.m_strCompany.empty(); },
         "an empty text empties a string"},
        {FIELD_SYMBOL, "IBM", true, [](const CStockInfo& s) { return s.m_strSymbol == "IBM"; }, ""},
        {FIELD_BID_SIZE, "1,500", true, [](const CStockInfo& s) { return s.m_nBidSize == 1500; },
         ""},
        {FIELD_VOLUME100, "12", true, [](const CStockInfo& s) { return s.m_dVolume == 1200; },
         "through the setter"},
        {FIELD_SHARES, "12", true, [](const CStockInfo& s) { return s.GetShares() == 0; },
         "a getter without setter stores nothing"},
        {FIELD_UPDATE_DATE, "3/4/25", true,
         [](const CStockInfo& s) {
             // Two-digit years are split between centuries: 25 becomes 2025, while 97 in the test
             // below becomes 1997.
             return FieldsOf(s.m_tLastUpdate) == LocalFields{2025, 3, 4, 0, 0, 0};
         },
         "a date at 00:00, 25 is 2025"},
        {FIELD_LAST_TRADE, "bad", true, [](const CStockInfo& s) { return s.m_tLastTrade == 0; },
         "an unreadable date keeps the value"},
    };
    // A new record for each case, with values other than zero, makes a kept value distinguishable
    // from one that was reset: after N/A the price must still be 7.
    for (const auto& c : cases) {
        CStockInfo s("X");
        s.m_strCompany = "Co";
        s.m_dLast = 7;
        s.m_nBidSize = 2;
        EXPECT_EQ(s.SetFieldFromText(c.id, c.text), c.result) << c.id << ": " << c.why;
        EXPECT_TRUE(c.check(s)) << c.id << " '" << c.text << "': " << c.why;
    }
}

TEST_F(FieldText, DateThenTimeColumnsGiveTheRecordTime)
{
    CStockInfo s("X");
    // The date column sets the day at 00:00, and the time column then puts 15:45 on that day
    // without moving it.
    s.SetFieldFromText(FIELD_UPDATE_DATE, "12/17/97");
    s.SetFieldFromText(FIELD_UPDATE_TIME, "15:45");
    EXPECT_EQ(FieldsOf(s.m_tLastUpdate), (LocalFields{1997, 12, 17, 15, 45, 0}));
    // The text of the record comes back in the same form.
    EXPECT_EQ(s.GetFieldText(FIELD_UPDATE_DATE, false, fmt), "12/17/97");
    EXPECT_EQ(s.GetFieldText(FIELD_UPDATE_TIME, false, fmt), "15:45");
}

}  // namespace
