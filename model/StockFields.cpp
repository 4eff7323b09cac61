// The field table of CStockInfo and everything that works through it: field values, field
// texts, number texts and setting a field from text.
#include "model/StockInfo.h"

#include "model/CharClass.h"
#include "model/NumberText.h"
#include "model/TextParse.h"

#include <array>
#include <charconv>
#include <cmath>

namespace tickora {

namespace {

// Tells which member pointer of a StockField row is set. Date and Time both use pTime and differ
// only in the parser that SetFieldFromText picks for them.
enum class Holder {
    Double,
    String,
    Int,
    Date,
    Time,
    Getter
};

// One row of the table. The maker functions below set the one value pointer that matches kind and
// leave the others null, so code must test kind before it dereferences a pointer.
struct StockField {
    int nId;
    Holder kind;
    double CStockInfo::*pDouble = nullptr;
    std::string CStockInfo::*pString = nullptr;
    int CStockInfo::*pInt = nullptr;
    Time64 CStockInfo::*pTime = nullptr;
    double (CStockInfo::*pGetter)() const = nullptr;
    // Null for a value that is only computed. SetFieldFromText then drops the text without an
    // error.
    void (CStockInfo::*pSetter)(double) = nullptr;
};

// The makers fill StockField by position, so the run of nullptr arguments must follow the order of
// its members. A pointer member inserted in the middle would shift the arguments of the makers
// after it.
constexpr StockField D(int id, double CStockInfo::*p)
{
    return {id, Holder::Double, p};
}
constexpr StockField S(int id, std::string CStockInfo::*p)
{
    return {id, Holder::String, nullptr, p};
}
constexpr StockField I(int id, int CStockInfo::*p)
{
    return {id, Holder::Int, nullptr, nullptr, p};
}
constexpr StockField Dt(int id, Time64 CStockInfo::*p)
{
    return {id, Holder::Date, nullptr, nullptr, nullptr, p};
}
constexpr StockField Tm(int id, Time64 CStockInfo::*p)
{
    return {id, Holder::Time, nullptr, nullptr, nullptr, p};
}
constexpr StockField G(int id, double (CStockInfo::*g)() const,
                       void (CStockInfo::*s)(double) = nullptr)
{
    return {id, Holder::Getter, nullptr, nullptr, nullptr, nullptr, g, s};
}

using C = CStockInfo;

// g_stockFields, in its table order.
constexpr std::array kFields = {
    S(FIELD_SYMBOL, &C::m_strSymbol),
    D(FIELD_PRICE, &C::m_dLast),
    D(FIELD_CHANGE, &C::m_dChange),
    D(FIELD_VOLUME, &C::m_dVolume),
    Dt(FIELD_LAST_UPDATE, &C::m_tLastUpdate),
    D(FIELD_HIGH, &C::m_dHigh),
    D(FIELD_LOW, &C::m_dLow),
    D(FIELD_52WEEK_HIGH, &C::m_d52WeekHigh),
    D(FIELD_52WEEK_LOW, &C::m_d52WeekLow),
    S(FIELD_NAME, &C::m_strCompany),
    D(FIELD_PERCENT_CHANGE, &C::m_dPercentChange),
    D(FIELD_PREV_CLOSE, &C::m_dPrevClose),
    D(FIELD_OPEN, &C::m_dOpen),
    D(FIELD_BID, &C::m_dBid),
    D(FIELD_ASK, &C::m_dAsk),
    D(FIELD_OPEN_INTEREST, &C::m_dOpenInterest),
    G(FIELD_SHARES, &C::GetShares),
    G(FIELD_AVG_BASIS, &C::GetAverageBasis),
    G(FIELD_TOTAL_BASIS, &C::GetTotalBasis),
    G(FIELD_CURRENT_VALUE, &C::GetCurrentValue),
    G(FIELD_GAIN, &C::GetGain),
    Dt(FIELD_UPDATE_DATE, &C::m_tLastUpdate),
    Tm(FIELD_UPDATE_TIME, &C::m_tLastUpdate),
    D(FIELD_PE_RATIO, &C::m_dPERatio),
    D(FIELD_EPS, &C::m_dEPS),
    D(FIELD_DIVIDEND, &C::m_dDividend),
    D(FIELD_YIELD, &C::m_dYield),
    G(FIELD_PERCENT_GAIN, &C::GetPercentGain),
    G(FIELD_TOTAL_COMMISSION, &C::GetTotalCommission),
    G(FIELD_VOLUME100, &C::GetVolume100, &C::SetVolume100),
    I(FIELD_BID_SIZE, &C::m_nBidSize),
    I(FIELD_ASK_SIZE, &C::m_nAskSize),
    S(FIELD_EXCHANGE, &C::m_strExchange),
    Dt(FIELD_LAST_TRADE, &C::m_tLastTrade),
    I(FIELD_LAST_SIZE, &C::m_nLastTradeSize),
    G(FIELD_TOTAL_COST, &C::GetTotalCost),
};
// kRowOf stores row numbers as signed char, so the table can grow to 128 rows at most before the
// index type has to change.
static_assert(kFields.size() == 36);

// Field id -> row, so a lookup is an index instead of a walk over the table.
constexpr std::array<signed char, FIELD_LAST + 1> MakeRowIndex()
{
    std::array<signed char, FIELD_LAST + 1> a{};
    // Row 0 is a real row, the symbol. If the entries stayed at the zero they start with, an id
    // without a row would resolve to the symbol instead of being reported as absent.
    for (auto& v : a)
        v = -1;
    // If two rows carried the same id, the later one would win. An id outside 0 to FIELD_LAST
    // stops the build, because kRowOf is evaluated at compile time and may not write outside the
    // array.
    for (size_t i = 0; i < kFields.size(); ++i)
        a[static_cast<size_t>(kFields[i].nId)] = static_cast<signed char>(i);
    return a;
}
constexpr auto kRowOf = MakeRowIndex();

// Gives null for an id that is out of range or has no row, so callers test the result before using
// it.
const StockField* FieldOf(int nFieldId)
{
    const int n = CStockInfo::FindStockField(nFieldId);
    return n < 0 ? nullptr : &kFields[static_cast<size_t>(n)];
}

constexpr const char* kFmtDateTime = "%m/%d/%y %H:%M";    // 150
constexpr const char* kFmtDate = "%m/%d/%y";              // 151
constexpr const char* kFmtTime = "%H:%M";                 // 152
constexpr const char* kFmtMonthDay = "%m/%d";             // 166
constexpr const char* kFmtLongDate = "%m/%d/%Y";          // 171
constexpr const char* kFmtShortDateTime = "%m/%d %H:%M";  // 192

void FormatTimeText(Time64 t, const char* pszFormat, std::string& text)
{
    text = FormatLocalTime(t, pszFormat);
}

}  // namespace

// An id can be valid and still have no row: FIELD_BID_X_ASK, FIELD_UPDATE_DATE4 and the
// FIELD_CURRENT_ ids exist only as cases of GetFieldText and give -1 here.
int CStockInfo::FindStockField(int nFieldId)
{
    if (nFieldId < 0 || nFieldId > FIELD_LAST)
        return -1;
    return kRowOf[static_cast<size_t>(nFieldId)];
}

// Only Double and Getter rows have a value here. Strings, dates and the int sizes give 0 just like
// an unknown id, so a 0 does not tell whether the field exists; FindStockField does.
double CStockInfo::GetFieldValue(int nFieldId) const
{
    const StockField* f = FieldOf(nFieldId);
    if (!f)
        return 0;
    if (f->kind == Holder::Double)
        return this->*(f->pDouble);
    if (f->kind == Holder::Getter)
        return (this->*(f->pGetter))();
    return 0;
}

bool CStockInfo::SplitFraction(double dValue, double* pInt, double* pNum, double* pDen)
{
    double dInt = 0;
    const double dFrac = std::modf(dValue, &dInt);
    const double n = dFrac * 64;
    // An exact comparison works because multiplying by 64, a power of two, adds no rounding error.
    // NaN also fails here, since it differs from everything.
    if (n != std::floor(n))
        return false;
    // |n| < 64: small enough for integer halving.
    int k = static_cast<int>(n);
    int d = 64;
    // The test for zero ends the loop for whole numbers, as 0 stays even however often it is
    // halved. The denominator then remains 64, so callers look at the numerator first.
    while (k != 0 && k % 2 == 0) {
        k /= 2;
        d /= 2;
    }
    *pInt = dInt;
    *pNum = k;
    *pDen = d;
    return true;
}

void CStockInfo::InsertThousandsSeparators(std::string& text)
{
    // The namespace prefix is needed: inside the class the plain name finds this one-argument
    // member and hides the free function.
    tickora::InsertThousandsSeparators(text, 0);
}

// Tries a fraction first and falls back to decimals. With fractions allowed, 12.375 becomes "12
// 3/8" and 0.5 becomes "1/2", while 0.1 has no exact 64ths and is written with decimals. The
// format id and the thousands setting count only on the decimal path.
void CStockInfo::FormatNumber(double dValue, std::string& text, unsigned nFormatId, bool bDecimal,
                              const CDisplayFormat& fmt) const
{
    text.clear();
    if (dValue == 0 && !fmt.m_bShowZero)
        return;
    double i = 0, n = 0, d = 0;
    // SplitFraction comes last because i, n and d mean something only when it returns true. Index
    // symbols stay decimal whatever the settings say.
    if (fmt.m_nFractions != 1 && !bDecimal && !IsIndex() && SplitFraction(dValue, &i, &n, &d)) {
        // Whole numbers: the integer part is below 2^63 whenever the value is, and the
        // numerator and denominator are at most 64.
        const bool bSmall = std::fabs(i) < 9e18;
        // Converting a double beyond the range of long long is undefined, so huge values go
        // through AppendFixed instead. The buffer has room for 19 digits and a sign.
        const auto appendWhole = [&](double w) {
            if (!bSmall) {
                AppendFixed(text, w, 0);
                return;
            }
            char buf[24];
            const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(w));
            text.append(buf, r.ptr);
        };
        // The whole part already shows the sign, so the numerator is written without it: -2.5
        // becomes "-2 1/2". With no whole part the numerator has to carry it, and -0.5 becomes
        // "-1/2".
        if (n != 0 && i != 0) {
            appendWhole(i);
            text.push_back(' ');
            appendWhole(std::fabs(n));
            text.push_back('/');
            appendWhole(d);
        } else if (n != 0) {
            appendWhole(n);
            text.push_back('/');
            appendWhole(d);
        } else {
            appendWhole(i);
        }
        return;
    }
    int nDecimals = 0;
    switch (nFormatId) {
    case FMT_INTEGER:
        nDecimals = 0;
        break;
    case FMT_DECIMAL2:
        nDecimals = 2;
        break;
    case FMT_DECIMAL4:
        nDecimals = 4;
        break;
    // FMT_USER ends up here, as does an id not listed above.
    default:
        nDecimals = fmt.m_nPrecision;
        break;
    }
    AppendFixed(text, dValue, nDecimals, fmt.m_bThousands);
}

void CStockInfo::FormatInt(int n, std::string& text)
{
    text = std::to_string(n);
}

void CStockInfo::FormatDate(Time64 t, std::string& text)
{
    FormatTimeText(t, kFmtDate, text);
}

void CStockInfo::FormatDateTime(Time64 t, std::string& text)
{
    FormatTimeText(t, kFmtDateTime, text);
}

void CStockInfo::FormatLongDate(Time64 t, std::string& text)
{
    FormatTimeText(t, kFmtLongDate, text);
}

void CStockInfo::FormatTime(Time64 t, std::string& text)
{
    FormatTimeText(t, kFmtTime, text);
}

// The text is cleared first, so an unknown id, an unset time or a hidden zero leaves it empty
// rather than showing what the caller's string held before.
void CStockInfo::GetFieldText(int nFieldId, std::string& text, bool bDecimal,
                              const CDisplayFormat& fmt) const
{
    text.clear();
    // A cash balance is an amount of money: 1250.5 must not appear as "1250 1/2".
    if (IsCash())
        bDecimal = true;
    switch (nFieldId) {
    case FIELD_SYMBOL:
        text = m_strSymbol;
        break;
    case FIELD_NAME:
        text = m_strCompany;
        break;
    case FIELD_EXCHANGE:
        text = m_strExchange;
        break;
    case FIELD_PRICE:
    case FIELD_CHANGE:
    case FIELD_HIGH:
    case FIELD_LOW:
    case FIELD_52WEEK_HIGH:
    case FIELD_52WEEK_LOW:
    // No table row has the id 10 or 11, since the ids in the table have cases of their own here
    // and case labels cannot repeat. GetFieldValue therefore gives 0 for both, and the text is
    // empty unless m_bShowZero is set.
    case 10:
    case 11:
    case FIELD_PREV_CLOSE:
    case FIELD_OPEN:
    case FIELD_BID:
    case FIELD_ASK:
    case FIELD_SHARES:
    case FIELD_AVG_BASIS:
        FormatNumber(GetFieldValue(nFieldId), text, FMT_USER, bDecimal, fmt);
        break;
    case FIELD_VOLUME:
        // Passing true for bDecimal keeps a volume from turning into a fraction: 12350 in hundreds
        // is 123.5, which would otherwise read "123 1/2".
        FormatNumber(fmt.m_bVol100s ? GetVolume100() : m_dVolume, text, FMT_INTEGER, true, fmt);
        break;
    case FIELD_VOLUME100:
        FormatNumber(GetVolume100(), text, FMT_INTEGER, true, fmt);
        break;
    case FIELD_OPEN_INTEREST:
        FormatNumber(m_dOpenInterest, text, FMT_INTEGER, bDecimal, fmt);
        break;
    case FIELD_PERCENT_CHANGE:
    case FIELD_TOTAL_BASIS:
    case FIELD_CURRENT_VALUE:
    case FIELD_PE_RATIO:
    case FIELD_EPS:
    case FIELD_DIVIDEND:
    case FIELD_YIELD:
    case FIELD_TOTAL_COMMISSION:
    case FIELD_TOTAL_COST:
        FormatNumber(GetFieldValue(nFieldId), text, FMT_DECIMAL2, true, fmt);
        break;
    case FIELD_GAIN:
    case FIELD_PERCENT_GAIN: {
        const double v = GetFieldValue(nFieldId);
        // A zero gain stays empty even when m_bShowZero is set, because the getters also return 0
        // when there is nothing to compute a gain from.
        if (v != 0)
            FormatNumber(v, text, FMT_DECIMAL2, true, fmt);
        break;
    }
    case FIELD_LAST_UPDATE:
        // 0 means never updated; formatting it would show a date around the start of 1970.
        // FormatDate and its siblings make no such test, so their callers have to.
        if (m_tLastUpdate != 0)
            FormatTimeText(m_tLastUpdate, fmt.m_bLongDate ? kFmtDateTime : kFmtShortDateTime, text);
        break;
    case FIELD_UPDATE_DATE:
        if (m_tLastUpdate != 0)
            FormatTimeText(m_tLastUpdate, kFmtDate, text);
        break;
    case FIELD_UPDATE_DATE4:
        if (m_tLastUpdate != 0)
            FormatTimeText(m_tLastUpdate, kFmtLongDate, text);
        break;
    case FIELD_UPDATE_TIME:
        if (m_tLastUpdate != 0)
            FormatTimeText(m_tLastUpdate, kFmtTime, text);
        break;
    case FIELD_BID_SIZE:
        FormatInt(m_nBidSize, text);
        break;
    case FIELD_ASK_SIZE:
        FormatInt(m_nAskSize, text);
        break;
    case FIELD_LAST_SIZE:
        FormatInt(m_nLastTradeSize, text);
        break;
    case FIELD_BID_X_ASK:
        text = std::to_string(m_nBidSize);
        text.push_back('x');
        text += std::to_string(m_nAskSize);
        break;
    case FIELD_LAST_TRADE: {
        if (m_tLastTrade == 0 || m_tLastTrade == -1)
            break;
        const std::tm tm = LocalTm(m_tLastTrade);
        // A trade of the current local day shows its time, an older one its month and day: 14:30
        // today gives "14:30", the same trade viewed tomorrow gives its date. Exactly midnight
        // counts as a date without a time.
        const bool bTimeOfDay = (tm.tm_hour != 0 || tm.tm_min != 0) &&
                                GetDayStart(m_tLastTrade) == GetDayStart(fmt.m_tNow);
        FormatTimeText(m_tLastTrade, bTimeOfDay ? kFmtTime : kFmtMonthDay, text);
        break;
    }
    // The current time comes from fmt and not from the clock, so texts made with the same fmt show
    // the same moment.
    case FIELD_CURRENT_DATE:
        FormatTimeText(fmt.m_tNow, kFmtDate, text);
        break;
    case FIELD_CURRENT_TIME:
        FormatTimeText(fmt.m_tNow, kFmtTime, text);
        break;
    case FIELD_CURRENT_DATETIME:
        FormatTimeText(fmt.m_tNow, kFmtDateTime, text);
        break;
    default:
        break;
    }
}

// True means that the field exists in the table, not that the text could be parsed. Empty text
// clears a string field but leaves a number, date or time as it was.
bool CStockInfo::SetFieldFromText(int nFieldId, std::string_view text)
{
    const StockField* f = FieldOf(nFieldId);
    if (!f)
        return false;
    switch (f->kind) {
    case Holder::Double:
        if (!text.empty())
            ParseHtmlNumber(text, 0, &(this->*(f->pDouble)), true);
        break;
    case Holder::String:
        (this->*(f->pString)).assign(text);
        break;
    case Holder::Int:
        if (!text.empty())
            ParseInteger(text, 0, &(this->*(f->pInt)), true);
        break;
    case Holder::Date:
        // FIELD_UPDATE_DATE and FIELD_UPDATE_TIME both point at m_tLastUpdate, so each parser is
        // handed the value that the other field shares.
        if (!text.empty())
            ParseDate(this->*(f->pTime), text, false);
        break;
    case Holder::Time:
        if (!text.empty())
            ParseTime(this->*(f->pTime), text);
        break;
    case Holder::Getter:
        // A field without a setter ignores the text and still reports true. For FIELD_VOLUME100
        // the text "12.5" reaches SetVolume100 as 12.5 and is stored as a volume of 1250.
        if (!text.empty() && f->pSetter) {
            double v = 0;
            ParseHtmlNumber(text, 0, &v, true);
            (this->*(f->pSetter))(v);
        }
        break;
    }
    return true;
}

}  // namespace tickora
