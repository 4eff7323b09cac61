// Character-level scanning of quote pages and the labelled extractors built on it.
#include "quotes/LabelledValue.h"

#include "model/CharClass.h"
#include "model/TextParse.h"
#include "model/TimeUtil.h"

#include <climits>

namespace tickora {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsNbspAt(std::string_view line, std::size_t pos)
{
    // The ';' is left out of the comparison, so an entity is recognised before its end has been
    // looked for.
    return StartsWithNoCaseAscii(line.substr(pos), "&nbsp");
}

// Where reading starts: after the label, or at the start of the line the offset leads to.
std::optional<LineMatch> Move(const CQuotePage& page, LineMatch at, int nLineOffset)
{
    if (at.line >= page.GetLineCount())
        return std::nullopt;
    // Staying on the line keeps the position after the label. With a label such as "52-week
    // Range", reading from the line's start would take 52 for the value.
    if (nLineOffset == 0)
        return at;
    const std::optional<std::size_t> line = page.MoveLines(at.line, nLineOffset);
    if (!line)
        return std::nullopt;
    return LineMatch{*line, 0};
}

// The position of the number the rule asks for, or false.
bool FindNumber(std::string_view line, std::size_t& pos, const NumberRule& rule)
{
    // Moving up to the first number steps over any tags before it, so a cSkip character inside a
    // tag is not mistaken for the separator. In "<td class=a-b>10 - 12" with cSkip '-', the scan
    // stops at 10, the next '-' is the one after it, and 12 is read.
    if (rule.bSkipToChar && !SkipToNumber(line, pos, rule.bAllowNegative))
        return false;
    if (rule.cSkip != 0) {
        const std::size_t at = line.find(rule.cSkip, pos);
        if (at == std::string_view::npos)
            return false;
        pos = at + 1;
    }
    return SkipToNumber(line, pos, rule.bAllowNegative);
}

int ToOffset(std::size_t pos)
{
    // The parsers take an int offset, so a larger position is capped and cannot wrap to a negative
    // one.
    return pos > INT_MAX ? INT_MAX : static_cast<int>(pos);
}

}  // namespace

namespace {

// The scan both skips share: tags are stepped over whole, "&nbsp" entities too when asked, and
// a '-' either ends the scan or is stepped over. A '.' just before a digit is taken in.
bool SkipTo(std::string_view line, std::size_t& pos, bool bWord, bool bSign)
{
    // The start is remembered so that a '.' lying before it is not pulled in: only characters this
    // scan has passed may join the number.
    const std::size_t from = pos;
    std::size_t p = pos;
    while (p < line.size() && !(bWord ? IsAsciiAlnum(line[p]) : IsAsciiDigit(line[p]))) {
        const bool tag = line[p] == '<';
        // Skipping a tag whole keeps its attributes out of the result: "<td width=40>12" gives 12,
        // not 40. In word mode the letters of "&nbsp" would otherwise count as the first word. A
        // tag or entity that does not close on this line ends the search.
        if (tag || (bWord && line[p] == '&' && IsNbspAt(line, p))) {
            const std::size_t close = line.find(tag ? '>' : ';', p);
            if (close == std::string_view::npos)
                return false;
            p = close + 1;
            continue;
        }
        if (line[p] == '-' && !bSign)
            return false;
        ++p;
    }
    if (p >= line.size())
        return false;
    // Turns the 75 of " .75" into .75. This comes before the sign is looked for, because
    // BackUpToSign does not pass over a '.', and "-.5" would lose its minus.
    if (IsAsciiDigit(line[p]) && p > from && line[p - 1] == '.')
        --p;
    if (bSign)
        BackUpToSign(line, p);
    // The caller's position changes only on success, so a failed scan leaves it where it was.
    pos = p;
    return true;
}

}  // namespace

bool SkipToNumber(std::string_view line, std::size_t& pos, bool bAllowNegative)
{
    return SkipTo(line, pos, false, bAllowNegative);
}

bool SkipToWord(std::string_view line, std::size_t& pos, bool bTakeSign)
{
    return SkipTo(line, pos, true, bTakeSign);
}

void BackUpToSign(std::string_view line, std::size_t& pos)
{
    std::size_t p = pos < line.size() ? pos : line.size();
    while (p > 0) {
        const char c = line[p - 1];
        if (c == '-') {
            pos = p - 1;
            return;
        }
        if (IsBlank(c)) {
            --p;
            continue;
        }
        // Six is the length of "&nbsp;". In "-&nbsp;5" the position starts at 7, drops to 1, and
        // the '-' just before it moves the result to 0.
        if (c == ';' && p >= 6 && StartsWithNoCaseAscii(line.substr(p - 6), "&nbsp;")) {
            p -= 6;
            continue;
        }
        if (c == '>') {
            const std::size_t open = line.rfind('<', p - 1);
            if (open == std::string_view::npos)
                return;
            const std::string_view tag = line.substr(open, p - open);
            // "<su" covers both sub and sup. Any other tag ends the search, so in "-</td><td>5"
            // the dash of the neighbouring cell does not make the 5 negative.
            if (StartsWithNoCaseAscii(tag, "<su") || StartsWithNoCaseAscii(tag, "</su") ||
                StartsWithNoCaseAscii(tag, "<font") || StartsWithNoCaseAscii(tag, "</font")) {
                p = open;
                continue;
            }
        }
        return;
    }
}

bool ReadTextValue(std::string_view line, std::size_t pos, std::string& value)
{
    // Taking the sign lets a text begin with '-', as in "-5".
    if (!SkipToWord(line, pos, true))
        return false;
    std::size_t end = pos;
    while (end < line.size() &&
           (IsAsciiAlnum(line[end]) || IsBlank(line[end]) || line[end] == '-' || line[end] == '.'))
        ++end;
    std::string_view text = line.substr(pos, end - pos);
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    // A sign found across markup can leave nothing but the dash: "-&nbsp;IBM" starts at '-', the
    // text ends at '&', and a lone "-" is refused.
    bool hasWord = false;
    for (char c : text)
        hasWord = hasWord || IsAsciiAlnum(c);
    if (!hasWord)
        return false;
    value.assign(text);
    return true;
}

namespace {

// The path shared by numbers and integers, which differ only in the parser passed in. The parser
// gets the whole line with an offset, and is not called unless FindNumber has found a digit.
template <class T, class Parse>
bool ReadValueAt(const CQuotePage& page, LineMatch match, int nLineOffset, T* pValue,
                 const NumberRule& rule, Parse parse)
{
    const std::optional<LineMatch> at = Move(page, match, nLineOffset);
    if (!at)
        return false;
    const std::string_view line = page.GetLine(at->line);
    std::size_t pos = at->pos;
    return FindNumber(line, pos, rule) && parse(line, ToOffset(pos), pValue, rule.bThousands);
}

}  // namespace

bool ReadNumberAt(const CQuotePage& page, LineMatch match, int nLineOffset, double* pValue,
                  const NumberRule& rule)
{
    return ReadValueAt(page, match, nLineOffset, pValue, rule, ParseHtmlNumber);
}

bool ReadIntegerAt(const CQuotePage& page, LineMatch match, int nLineOffset, int* pValue,
                   const NumberRule& rule)
{
    return ReadValueAt(page, match, nLineOffset, pValue, rule, ParseInteger);
}

bool ReadTextAt(const CQuotePage& page, LineMatch match, int nLineOffset, std::string* pText,
                bool bFromLineStart)
{
    const std::optional<LineMatch> at = Move(page, match, nLineOffset);
    if (!at)
        return false;
    // With bFromLineStart the match serves only to choose the line, and the text may come from
    // ahead of the label.
    return ReadTextValue(page.GetLine(at->line), bFromLineStart ? 0 : at->pos, *pText);
}

bool ReadDateTimeAt(const CQuotePage& page, LineMatch match, int nLineOffset, std::tm* pTm,
                    bool bDayFirst)
{
    const std::optional<LineMatch> at = Move(page, match, nLineOffset);
    if (!at)
        return false;
    const std::string_view line = page.GetLine(at->line);
    std::size_t digit = at->pos;
    if (!SkipToNumber(line, digit, false))
        return false;

    // Works on a copy, so a scan that fails partway cannot disturb the caller's time.
    std::tm tm = *pTm;
    // The month is set to a value no date can give, to tell whether a date was read.
    constexpr int kNoMonth = -1000;
    tm.tm_mon = kNoMonth;
    if (ScanDateTime(line, ToOffset(digit), &tm)) {
        // Only a time was read, so the marker must give way to the starting month before the
        // result is stored.
        if (tm.tm_mon == kNoMonth) {
            tm.tm_mon = pTm->tm_mon;
        } else if (bDayFirst) {
            // Read month first; this page writes the day first.
            const int month = tm.tm_mday, day = tm.tm_mon + 1;
            // 05/12 was read as month 5, day 12. Swapped, it becomes tm_mon 11 and tm_mday 5, the
            // 5th of December.
            tm.tm_mon = month - 1;
            tm.tm_mday = day;
        }
        *pTm = tm;
        return true;
    }
    // A second try for a day-first date the scan refused, over at most eight characters, enough
    // for 25/12/97. Only day, month and year are stored, so the time of day stays as the caller
    // gave it.
    if (bDayFirst) {
        Time64 date = 0;
        if (!ParseDate(date, line.substr(digit, 8), true))
            return false;
        const std::tm d = LocalTm(date);
        pTm->tm_mday = d.tm_mday;
        pTm->tm_mon = d.tm_mon;
        pTm->tm_year = d.tm_year;
        return true;
    }
    // Last try, for a month's name ahead of the day, as in "Dec 12". The search restarts from the
    // original position because the digit already lies past the name.
    std::size_t word = at->pos;
    if (!SkipToWord(line, word, false) || word >= digit || !IsAsciiAlpha(line[word]))
        return false;
    // Starts again from the caller's values, since the failed scan's copy still carries the month
    // marker.
    tm = *pTm;
    if (!ParseMonthDay(line, ToOffset(word), &tm))
        return false;
    *pTm = tm;
    return true;
}

bool ExtractNumber(const CQuotePage& page, LineRange range, std::string_view label, int nLineOffset,
                   double* pValue, const NumberRule& rule)
{
    // One match is tried: if no value can be read from it, the call fails without looking for the
    // label further down.
    const std::optional<LineMatch> m = page.FindLine(range, label, true);
    return m && ReadNumberAt(page, *m, nLineOffset, pValue, rule);
}

bool ExtractInteger(const CQuotePage& page, LineRange range, std::string_view label,
                    int nLineOffset, int* pValue, const NumberRule& rule)
{
    const std::optional<LineMatch> m = page.FindLine(range, label, true);
    return m && ReadIntegerAt(page, *m, nLineOffset, pValue, rule);
}

bool ExtractText(const CQuotePage& page, LineRange range, std::string_view label, int nLineOffset,
                 std::string* pText, bool bFromLineStart)
{
    const std::optional<LineMatch> m = page.FindLine(range, label, true);
    return m && ReadTextAt(page, *m, nLineOffset, pText, bFromLineStart);
}

bool ExtractDateTime(const CQuotePage& page, LineRange range, std::string_view label,
                     int nLineOffset, std::tm* pTm, bool bDayFirst)
{
    // The range limits where the label may stand, not where the date is read.
    const std::optional<LineMatch> m = page.FindLine(range, label, true);
    return m && ReadDateTimeAt(page, *m, nLineOffset, pTm, bDayFirst);
}

}  // namespace tickora
