// Version code text, parts and comparison value.
#include "model/VersionCode.h"

#include <cstdio>

namespace tickora {

namespace {

// The leading decimal number of a text as atol reads it: blanks, an optional sign, digits.
// Saturates instead of overflowing on absurdly long digit runs.
std::int64_t LeadingNumber(std::string_view text)
{
    std::size_t i = 0;
    // The range from tab to carriage return covers the control characters that count as white
    // space; a blank is tested apart.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool bNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        bNegative = text[i++] == '-';
    std::int64_t v = 0;
    // Below this limit v x 10 + 9 still fits in 64 bits. Once v reaches it, further digits are
    // passed over without being added.
    constexpr std::int64_t kLimit = INT64_MAX / 10 - 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (v < kLimit)
            v = v * 10 + (text[i] - '0');
    }
    return bNegative ? -v : v;
}

int Digits(std::string_view code, std::size_t pos, std::size_t len)
{
    // substr throws when the position lies past the end, so a short code is answered here. A
    // length running past the end is simply cut.
    if (pos >= code.size())
        return 0;
    return static_cast<int>(LeadingNumber(code.substr(pos, len)));
}

}  // namespace

int VersionMajor(std::string_view strCode)
{
    return Digits(strCode, 0, 2);
}
int VersionMinor(std::string_view strCode)
{
    return Digits(strCode, 2, 1);
}
int VersionPatch(std::string_view strCode)
{
    return Digits(strCode, 3, 1);
}
int VersionStage(std::string_view strCode)
{
    return Digits(strCode, 4, 2);
}
int VersionBuild(std::string_view strCode)
{
    return Digits(strCode, 6, 2);
}

// "02304012" splits into 2, 3, 0, 40 and 12: the zero patch is left out, stage 40 gives 'a' and
// the build follows, so "2.3a12". In "02218000" stage 80 has no letter, so the build is not shown
// either.
std::string FormatVersionCode(std::string_view strCode)
{
    std::string text = std::to_string(VersionMajor(strCode));
    text += '.';
    text += std::to_string(VersionMinor(strCode));
    if (const int nPatch = VersionPatch(strCode); nPatch != 0) {
        text += '.';
        text += std::to_string(nPatch);
    }
    char cStage = 0;
    switch (VersionStage(strCode)) {
    case 20:
        cStage = 'd';
        break;
    case 40:
        cStage = 'a';
        break;
    case 60:
        cStage = 'b';
        break;
    default:
        break;
    }
    if (cStage != 0) {
        text += cStage;
        text += std::to_string(VersionBuild(strCode));
    }
    return text;
}

// Comparing the whole number works because the parts run from most to least significant: 02306001,
// a 'b' stage, is below 02308000.
std::int64_t VersionCodeValue(std::string_view strCode)
{
    return LeadingNumber(strCode);
}

std::string VersionCodeText(std::int64_t nCode)
{
    char buf[32];
    // The zero padding matters because the parts are read at fixed positions; without it "2218000"
    // would give major version 22.
    std::snprintf(buf, sizeof buf, "%08lld", static_cast<long long>(nCode));
    return buf;
}

}  // namespace tickora
