// The portfolio totals and the TOTAL row's texts: the sums over the listed symbols, the two
// percentages and their zero cases, and the format of each total column.
#include "model/PortfolioTotals.h"

#include "model/FieldIds.h"
#include "model/StockInfo.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using namespace tickora;

namespace {

// Builds stock objects from small tables, adds them up and compares the text of chosen cells in
// the TOTAL row. Make turns a symbol and its purchase lots into a CStockInfo; the test passes raw
// pointers to CPortfolioTotals::Compute and reads the result through m_bHoldings, Direction and
// GetText. A second test pins down which field ids have a total. The rows don't own their stocks,
// so the test keeps the owners alive in a separate vector.
struct Lot {
    // Negative for shares sold: a lone lot of -100 is a short holding, while -100 beside a lot of
    // 100 closes the position.
    double shares;
    double price;
    double commission;
};

struct Sym {
    const char* symbol;
    double last;
    // The day's move per share, so last minus change is the previous price. With last 5 and change
    // 5 the previous value is 0, which is how a case reaches the zero divisor.
    double change;
    std::vector<Lot> lots;
};

std::unique_ptr<CStockInfo> Make(const Sym& s)
{
    auto p = std::make_unique<CStockInfo>(s.symbol);
    p->m_dLast = s.last;
    p->m_dChange = s.change;
    for (const Lot& l : s.lots) {
        auto lot = std::make_unique<CPurchaseLot>();
        lot->m_dShares = l.shares;
        lot->m_dPrice = l.price;
        lot->m_dCommission = l.commission;
        p->AddLot(std::move(lot));
    }
    return p;
}

// Passing 0 for fractions makes the day's change appear as a fraction (0.125 reads 1/8), while 1
// gives decimals. The precision of 4 reaches the day's change alone, as in 190.0000; money totals
// keep two places.
CDisplayFormat Fmt(int fractions = 1, bool showZero = true)
{
    CDisplayFormat f;
    f.m_nFractions = fractions;
    f.m_nPrecision = 4;
    f.m_bShowZero = showZero;
    f.m_bThousands = true;
    return f;
}

struct TotalsCase {
    const char* why;
    std::vector<Sym> symbols;
    CDisplayFormat fmt;
    bool holdings;
    int direction;
    // Just the fields listed are compared. An empty text demands a blank cell, which differs from
    // leaving the field out.
    std::map<int, const char*> texts;  // field id -> TOTAL cell text
};

TEST(PortfolioTotals, SumsAndTexts)
{
    // First case worked through: value 100*60 + 10*90 = 6900, basis 100*50 + 10*100 = 6000, cost
    // 6010 with the commission, gain 890, and 890 / 6010 = 14.81%. The day's change is 100*2 -
    // 10*1 = 190 over a previous value of 6900 - 190 = 6710, hence 2.83%.
    const TotalsCase cases[] = {
        {"two long holdings: sums, day change over the previous value, gain over the cost",
         {{"MSFT", 60, 2, {{100, 50, 10}}}, {"IBM", 90, -1, {{10, 100, 0}}}},
         Fmt(),
         true,
         1,
         {{FIELD_SYMBOL, "TOTAL"},
          {FIELD_CHANGE, "190.0000"},
          {FIELD_PERCENT_CHANGE, "2.83"},
          {FIELD_TOTAL_BASIS, "6,000.00"},
          {FIELD_TOTAL_COMMISSION, "10.00"},
          {FIELD_TOTAL_COST, "6,010.00"},
          {FIELD_CURRENT_VALUE, "6,900.00"},
          {FIELD_GAIN, "890.00"},
          {FIELD_PERCENT_GAIN, "14.81"},
          {FIELD_PRICE, ""},
          {FIELD_SHARES, ""},
          {FIELD_NAME, ""}}},
        {"a day change equal to the value (previous value 0) gives 0 percent; a cost of 0 "
         "gives no percent gain",
         {{"NEW", 5, 5, {{100, 0, 0}}}},
         Fmt(),
         true,
         1,
         {{FIELD_PERCENT_CHANGE, "0.00"}, {FIELD_TOTAL_COST, "0.00"}, {FIELD_PERCENT_GAIN, ""}}},
        {"the same with \"showzero\" off: zero totals are blank",
         {{"NEW", 5, 5, {{100, 0, 0}}}},
         Fmt(1, false),
         true,
         1,
         {{FIELD_PERCENT_CHANGE, ""},
          {FIELD_TOTAL_COST, ""},
          {FIELD_PERCENT_GAIN, ""},
          {FIELD_GAIN, "500.00"}}},
        {"a short holding: negative cost, the percent gain taken over |cost| keeps its sign",
         {{"SHRT", 40, -1, {{-100, 50, 0}}}},
         Fmt(),
         true,
         1,
         {{FIELD_CHANGE, "100.0000"},
          {FIELD_TOTAL_COST, "-5,000.00"},
          {FIELD_CURRENT_VALUE, "-4,000.00"},
          {FIELD_GAIN, "1,000.00"},
          {FIELD_PERCENT_GAIN, "20.00"}}},
        {"with fractions chosen the day's change is shown like a price, the rest as decimals",
         {{"FRAC", 10, 0.125, {{1, 10, 0}}}},
         Fmt(0),
         true,
         1,
         {{FIELD_CHANGE, "1/8"}, {FIELD_CURRENT_VALUE, "10.00"}}},
        {"a falling day points the TOTAL row down",
         {{"DOWN", 10, -0.5, {{10, 12, 0}}}},
         Fmt(),
         true,
         -1,
         {{FIELD_CHANGE, "-5.0000"}}},
        {"a closed position (shares add up to 0) is no holding but its cost still counts",
         {{"FLAT", 11, 1, {{100, 10, 5}, {-100, 12, 5}}}},
         Fmt(),
         false,
         0,
         {{FIELD_TOTAL_BASIS, "-200.00"}, {FIELD_TOTAL_COST, "-190.00"}, {FIELD_CHANGE, "0.0000"}}},
        {"no symbols: no holdings and neutral",
         {},
         Fmt(),
         false,
         0,
         {{FIELD_CURRENT_VALUE, "0.00"}}},
    };
    for (const TotalsCase& c : cases) {
        std::vector<std::unique_ptr<CStockInfo>> owned;
        std::vector<CStockInfo*> rows;
        for (const Sym& s : c.symbols) {
            // Growing this vector moves the unique_ptrs but not the stocks they point to, so
            // pointers already in rows stay valid.
            owned.push_back(Make(s));
            rows.push_back(owned.back().get());
        }
        rows.push_back(nullptr);  // the TOTAL row itself is passed over
        const CPortfolioTotals t = CPortfolioTotals::Compute(rows);
        // For FLAT the lots 100 and -100 cancel, so nothing is held, yet the basis is 1000 - 1200
        // = -200 and two commissions of 5 bring the cost to -190.
        EXPECT_EQ(t.m_bHoldings, c.holdings) << c.why;
        EXPECT_EQ(t.Direction(), c.direction) << c.why;
        for (const auto& [field, text] : c.texts)
            EXPECT_EQ(t.GetText(field, c.fmt), text) << c.why << " (field " << field << ")";
    }
}

TEST(PortfolioTotals, OnlyTheTotalColumnsHaveATotal)
{
    const int withTotal[] = {
        FIELD_SYMBOL,           FIELD_CHANGE,     FIELD_PERCENT_CHANGE, FIELD_TOTAL_BASIS,
        FIELD_TOTAL_COMMISSION, FIELD_TOTAL_COST, FIELD_CURRENT_VALUE,  FIELD_GAIN,
        FIELD_PERCENT_GAIN};
    int count = 0;
    // Runs one id past FIELD_LAST, so an id beyond the last field is asked about too.
    for (int f = 0; f <= FIELD_LAST + 1; ++f)
        count += CPortfolioTotals::HasTotal(f) ? 1 : 0;
    // The count and the loop below work together: the loop shows that the listed ids have a total,
    // the count that no further id does.
    EXPECT_EQ(count, static_cast<int>(std::size(withTotal)));
    for (int f : withTotal)
        EXPECT_TRUE(CPortfolioTotals::HasTotal(f)) << f;
}

}  // namespace
