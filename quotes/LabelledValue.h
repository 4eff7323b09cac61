// Values found by a label: the line holding the label, a number of lines on from it, markup and
// noise skipped up to the value, and the value read as a number, an integer, a text or a date
// and time. These character rules are what let one scraper read very different pages.
#pragma once

#include "quotes/QuotePage.h"

#include <ctime>
#include <string>
#include <string_view>

namespace tickora {

// Steps to the first digit: a tag ("<...>") is skipped whole, a '-' ends the scan unless
// negatives are allowed (then it is stepped over). A '.' just before the digit is taken in.
// With negatives, BackUpToSign runs at the end. False when no digit follows.
bool SkipToNumber(std::string_view line, std::size_t& pos, bool bAllowNegative);
// The same up to the first letter or digit; "&nbsp" (any case) skips to the next ';'.
bool SkipToWord(std::string_view line, std::size_t& pos, bool bTakeSign);
// Looks back over blanks, "&nbsp;" and <sup>/<sub>/<font> tags (opening or closing); when a
// '-' is met the position moves onto it, otherwise it stays.
void BackUpToSign(std::string_view line, std::size_t& pos);
// The letters, digits, blanks, '-' and '.' from the first word on, trimmed. False when no
// letter or digit is there.
bool ReadTextValue(std::string_view line, std::size_t pos, std::string& value);

// How a number is found after its label.
struct NumberRule {
    bool bAllowNegative = false;
    bool bSkipToChar = false;  // pass the first number before looking for cSkip
    char cSkip = 0;            // then step just past the next cSkip (0: none)
    bool bThousands = true;    // ',' groups digits
};

// Reading at a known place: at a label match (nLineOffset 0 reads after the label) or
// nLineOffset lines from it (reading from that line's start). Used where the label's line is
// already known, such as a batch key.
bool ReadNumberAt(const CQuotePage& page, LineMatch at, int nLineOffset, double* pValue,
                  const NumberRule& rule);
bool ReadIntegerAt(const CQuotePage& page, LineMatch at, int nLineOffset, int* pValue,
                   const NumberRule& rule);
bool ReadTextAt(const CQuotePage& page, LineMatch at, int nLineOffset, std::string* pText,
                bool bFromLineStart);
bool ReadDateTimeAt(const CQuotePage& page, LineMatch at, int nLineOffset, std::tm* pTm,
                    bool bDayFirst);

// Each extractor finds the label (case-sensitive) in the range, moves nLineOffset lines (to
// the start of that line; the move may leave the range but not the page) and reads the value
// there. True only when a value was stored; otherwise the target is unchanged.
bool ExtractNumber(const CQuotePage& page, LineRange range, std::string_view label, int nLineOffset,
                   double* pValue, const NumberRule& rule);
bool ExtractInteger(const CQuotePage& page, LineRange range, std::string_view label,
                    int nLineOffset, int* pValue, const NumberRule& rule);
bool ExtractText(const CQuotePage& page, LineRange range, std::string_view label, int nLineOffset,
                 std::string* pText, bool bFromLineStart);
// pTm holds the starting value (the local time of "now"), so parts the page does not give keep
// today's values. With bDayFirst every date is read day first.
bool ExtractDateTime(const CQuotePage& page, LineRange range, std::string_view label,
                     int nLineOffset, std::tm* pTm, bool bDayFirst);

}  // namespace tickora
