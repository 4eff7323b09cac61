/*
 * Reads dates, times, numbers and field lists out of loosely formed text. ScanInts reads the
 * separated numbers for ParseDate, ParseTime and ScanDateTime, while Tail turns an offset into a
 * view that may be empty. ParseInteger and ParseHtmlNumber first collect acceptable characters
 * into a string, keeping the sign apart, and convert it afterwards. ScanDateTime fills the
 * caller's tm piece by piece; the other date and time readers write their result only after every
 * check has passed. Nothing is kept between calls except the separator table inside a
 * CFieldSplitter.
 */
#include "model/TextParse.h"

#include "model/CharClass.h"
#include "model/NumberText.h"

#include <array>
#include <cmath>

namespace tickora {

namespace {

// The order matters: GetMonthIndex returns the place in this array, which ParseMonthDay stores as
// tm_mon.
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The collectors' buffer sizes: a longer run simply ends the number.
constexpr size_t kMaxDateTimeChars = 95;
constexpr size_t kMaxNumberChars = 999;

// scanf's "%d<sep>%d<sep>%d": how many numbers were read before a mismatch.
int ScanInts(std::string_view s, char chSep, int* pValues, int nMax)
{
    size_t pos = 0;
    int n = 0;
    while (n < nMax) {
        // The separator must follow the previous number directly. With '/' and three numbers
        // wanted, "12/5" gives 2 and leaves pValues[2] as the caller set it.
        if (n > 0) {
            if (pos >= s.size() || s[pos] != chSep)
                break;
            ++pos;
        }
        if (!ScanInt(s, pos, pValues[n]))
            break;
        ++n;
    }
    return n;
}

std::string_view Tail(std::string_view text, int nOffset)
{
    // substr throws when the start lies beyond the end, so a bad offset becomes an empty text, in
    // which the readers find nothing.
    if (nOffset < 0 || static_cast<size_t>(nOffset) >= text.size())
        return {};
    return text.substr(static_cast<size_t>(nOffset));
}

// The characters a date-time scan takes: digits and "pP/,;: ".
bool IsDateTimeChar(char c)
{
    switch (c) {
    case 'p':
    case 'P':
    case '/':
    case ',':
    case ';':
    case ':':
    case ' ':
        return true;
    default:
        return IsAsciiDigit(c);
    }
}

// Start of the run of digits that ends at position p.
size_t DigitsStart(std::string_view s, size_t p)
{
    while (p > 0 && IsAsciiDigit(s[p - 1]))
        --p;
    return p;
}

}  // namespace

int GetMonthIndex(std::string_view text)
{
    for (size_t i = 0; i < kMonths.size(); ++i)
        if (EqualsNoCaseAscii(text, kMonths[i]))
            return static_cast<int>(i);
    return -1;
}

bool ParseDate(Time64& tDate, std::string_view text, bool bDayFirst)
{
    int v[3] = {0, 0, 0};
    // The try with '-' starts over at v[0], so whatever the '/' try left behind is overwritten
    // before three numbers count as read.
    if (ScanInts(text, '/', v, 3) != 3 && ScanInts(text, '-', v, 3) != 3)
        return false;
    const int nMonth = bDayFirst ? v[1] : v[0];
    const int nDay = bDayFirst ? v[0] : v[1];
    int nYear = v[2];
    // Out-of-range months and days are normalised by mktime, but not without bound.
    constexpr int kMaxOverflow = 100000;
    if (nYear < 0 || nMonth < -kMaxOverflow || nMonth > kMaxOverflow || nDay < -kMaxOverflow ||
        nDay > kMaxOverflow)
        return false;
    // Numbers from 100 to 1899 count years since 1900, as tm_year does: 124 becomes 2024.
    if (nYear <= 99)
        nYear = ExpandTwoDigitYear(nYear);
    else if (nYear < 1900)
        nYear += 1900;
    if (nYear > 9999)
        return false;
    std::tm tm{};
    tm.tm_year = nYear - 1900;
    tm.tm_mon = nMonth - 1;
    tm.tm_mday = nDay;
    const Time64 t = MakeLocalTime(tm);
    if (t == -1)
        return false;
    tDate = t;
    return true;
}

bool ParseTime(Time64& t, std::string_view text)
{
    int v[2] = {0, 0};
    if (ScanInts(text, ':', v, 2) != 2)
        return false;
    // A clock time only: mktime would carry any hour into a date centuries ahead.
    if (v[0] < 0 || v[0] > 23 || v[1] < 0 || v[1] > 59)
        return false;
    // t is input as well as output: it supplies the date, so it must hold one before the call.
    std::tm tm = LocalTm(t);
    tm.tm_hour = v[0];
    tm.tm_min = v[1];
    tm.tm_sec = 0;
    const Time64 r = MakeLocalTime(tm);
    if (r == -1)
        return false;
    t = r;
    return true;
}

CFieldSplitter::CFieldSplitter(std::string_view separators)
{
    // The cast keeps characters above 127, which are negative where char is signed, within the 256
    // entries.
    for (char c : separators)
        m_isSep[static_cast<unsigned char>(c)] = true;
}

int CFieldSplitter::Split(std::string_view text, std::vector<std::string_view>& fields) const
{
    auto sep = [&](size_t i) { return m_isSep[static_cast<unsigned char>(text[i])]; };
    fields.clear();
    size_t pos = 0;
    while (pos < text.size() && sep(pos))
        ++pos;
    for (;;) {
        size_t end = pos;
        while (end < text.size() && !sep(end))
            ++end;
        // Reached at least once, so even an empty text gives one empty field. With ',' as
        // separator, ",a,,b," gives "a", "b" and "": the last comma moves pos to the end, and one
        // more round adds the empty field.
        fields.push_back(text.substr(pos, end - pos));
        if (end == text.size())
            break;
        pos = end;
        while (pos < text.size() && sep(pos))
            ++pos;
    }
    return static_cast<int>(fields.size());
}

int SplitFieldViews(std::string_view text, std::vector<std::string_view>& fields,
                    std::string_view separators)
{
    return CFieldSplitter(separators).Split(text, fields);
}

int SplitFields(std::string_view text, std::vector<std::string>& fields,
                std::string_view separators)
{
    std::vector<std::string_view> views;
    SplitFieldViews(text, views, separators);
    // The views point into text; these copies let the fields outlive it.
    fields.assign(views.begin(), views.end());
    return static_cast<int>(fields.size());
}

int ExtractQuotedFields(std::string_view text, std::vector<std::string>& fields)
{
    fields.clear();
    size_t pos = 0;
    for (;;) {
        const size_t open = text.find('"', pos);
        if (open == std::string_view::npos)
            break;
        const size_t close = text.find('"', open + 1);
        if (close == std::string_view::npos)
            break;
        fields.emplace_back(TrimAscii(text.substr(open + 1, close - open - 1)));
        // Going on after the closing quote makes the next '"' an opening one, so a doubled quote
        // is no escape: "a""b" gives the two fields a and b.
        pos = close + 1;
    }
    return static_cast<int>(fields.size());
}

bool ParseMonthDay(std::string_view text, int nOffset, std::tm* pTm)
{
    const std::string_view s = Tail(text, nOffset);
    size_t pos = 0;
    while (pos < s.size() && IsAsciiSpace(s[pos]))
        ++pos;
    const size_t start = pos;
    // The name takes at most three characters, so "Jan5" splits into "Jan" and 5, while in
    // "January 5" the day is looked for at the 'u' and the call fails.
    while (pos < s.size() && pos - start < 3 && !IsAsciiSpace(s[pos]))
        ++pos;
    if (pos == start)
        return false;
    const std::string_view name = s.substr(start, pos - start);
    int nDay = 0;
    if (!ScanInt(s, pos, nDay))
        return false;
    const int nMonth = GetMonthIndex(name);
    if (nMonth < 0)
        return false;
    pTm->tm_mon = nMonth;
    pTm->tm_mday = nDay;
    return true;
}

bool ScanDateTime(std::string_view text, int nOffset, std::tm* pTm)
{
    const std::string_view rest = Tail(text, nOffset);
    size_t n = 0;
    while (n < rest.size() && n < kMaxDateTimeChars && IsDateTimeChar(rest[n]))
        ++n;
    const std::string_view s = rest.substr(0, n);

    const size_t slash = s.find('/');
    if (slash != std::string_view::npos) {
        int v[3] = {0, 0, 0};
        // Steps back from the first slash over the digits before it, so the date may also follow a
        // time, as in "10:30 1/2/25".
        const int nRead = ScanInts(s.substr(DigitsStart(s, slash)), '/', v, 3);
        // Month and day are enough; without a third number the year in pTm stays as it was.
        if (nRead >= 2) {
            pTm->tm_mon = v[0] - 1;  // no sign is taken: v[0] >= 0
            pTm->tm_mday = v[1];
        }
        if (nRead == 3) {
            // 1900 itself is a year too: taken as 1900 + 1900 it would be 3800.
            const int nYear = ExpandTwoDigitYear(v[2]);
            pTm->tm_year = nYear >= 1900 ? nYear - 1900 : nYear;
        }
    }

    const size_t colon = s.find(':');
    // A date found above is already in pTm, although the result is false without a time.
    if (colon == std::string_view::npos)
        return false;
    int v[2] = {0, 0};
    // A colon without a number on both sides resets hour and minute to 0 instead of leaving the
    // caller's values.
    if (ScanInts(s.substr(DigitsStart(s, colon)), ':', v, 2) != 2) {
        pTm->tm_hour = 0;
        pTm->tm_min = 0;
        return false;
    }
    // The 'm' of "4:05pm" has already ended the run, so its last character is the 'p' and 4
    // becomes 16. An hour of 12 is left alone, so "12:30p" stays 12:30.
    if ((s.back() == 'p' || s.back() == 'P') && v[0] < 12)
        v[0] += 12;
    pTm->tm_hour = v[0];
    pTm->tm_min = v[1];
    return true;
}

bool ParseInteger(std::string_view text, int nOffset, int* pValue, bool bThousands)
{
    const std::string_view s = Tail(text, nOffset);
    std::string collected;
    bool bNegative = false;
    size_t i = 0;
    for (; i < s.size() && collected.size() < kMaxNumberChars; ++i) {
        const char c = s[i];
        if (c == '-') {
            // A minus counts only as the very first character; later it ends the number, so "5-3"
            // reads as 5.
            if (i != 0)
                break;
            bNegative = true;
        } else if (c == ',') {
            if (!bThousands)
                break;
            // Blanks after a comma go with it, so "1, 000" is collected as "1000".
            while (i + 1 < s.size() && s[i + 1] == ' ')
                ++i;
        } else if (IsAsciiDigit(c) || c == ' ') {
            collected.push_back(c);
        } else {
            break;
        }
    }
    // Also the way out for a lone "-", which sets the sign but collects nothing.
    if (collected.empty())
        return false;
    const int v = ParseIntC(collected);
    *pValue = bNegative ? -v : v;
    return true;
}

namespace {

constexpr std::array<std::string_view, 6> kSkippedTags = {"sup>",  "/sup>", "sub>",
                                                          "/sub>", "font ", "/font>"};

}  // namespace

bool ParseHtmlNumber(std::string_view text, int nOffset, double* pValue, bool bThousands)
{
    const std::string_view s = Tail(text, nOffset);
    std::string collected;
    bool bNegative = false;
    bool bFraction = false;
    bool bAny = false;  // any character taken yet: a '-' later than that ends the number
    size_t i = 0;
    while (i < s.size() && collected.size() < kMaxNumberChars) {
        const char c = s[i];
        if (c == '<') {
            const std::string_view after = s.substr(i + 1);
            bool bSkip = false;
            for (const auto tag : kSkippedTags)
                bSkip = bSkip || StartsWithNoCaseAscii(after, tag);
            if (!bSkip)
                break;
            // Goes on after the tag's '>', so attributes are skipped as well; an unclosed tag uses
            // up the rest of the text.
            const size_t gt = s.find('>', i + 1);
            i = gt == std::string_view::npos ? s.size() : gt + 1;
        } else if (c == '&') {
            if (!StartsWithNoCaseAscii(s.substr(i), "&nbsp;"))
                break;
            collected.push_back(' ');
            i += 6;
        } else if (c == '-') {
            // Tags and blanks taken earlier count too, so in "<sup>-1" the minus ends the scan
            // with nothing collected.
            if (bAny)
                break;
            // The sign is applied to the finished value, so "-12 3/8" gives -12.375 and not -12
            // plus 0.375.
            bNegative = true;
            ++i;
        } else if (c == ',') {
            if (!bThousands)
                break;
            ++i;
            while (i < s.size() && s[i] == ' ')
                ++i;
        } else if (IsAsciiDigit(c) || c == '.' || c == ' ' || c == '/') {
            if (c == '/')
                bFraction = true;
            collected.push_back(c);
            ++i;
        } else {
            break;
        }
        bAny = true;
    }
    if (collected.empty())
        return false;

    double v = 0;
    if (bFraction) {
        const std::string_view t = collected;
        size_t pos = 0;
        double a = 0, b = 0, w = 0;
        // For "3/8" this first form gives 0.375. In "12 3/8" no slash follows the 12, so the
        // second form reads again from the start: 12, 3 and 8 give 12.375. A zero divisor is
        // accepted by neither form.
        if (ScanDouble(t, pos, a) && pos < t.size() && t[pos] == '/' && ScanDouble(t, ++pos, b) &&
            b != 0) {
            v = a / b;
        } else {
            pos = 0;
            // "%lf %lf/%lf": the blank in the format skips any run of blanks, also none.
            if (!ScanDouble(t, pos, w) || !ScanDouble(t, pos, a) || pos >= t.size() ||
                t[pos] != '/' || !ScanDouble(t, ++pos, b) || b == 0)
                return false;
            v = w + a / b;
        }
    } else {
        v = ParseDoubleC(collected);
    }
    // Hundreds of digits overflow to infinity (and a fraction of two such to NaN): that is no
    // price, and it would spread through every sum and file it reaches.
    if (!std::isfinite(v))
        return false;
    *pValue = bNegative ? -v : v;
    return true;
}

}  // namespace tickora
