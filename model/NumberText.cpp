#include "model/NumberText.h"

#include "model/CharClass.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

namespace tickora {

namespace {

constexpr double kPow10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// printf's "%.*f" for the everyday case, without the general algorithm: v x 10^n is rounded
// to an integer. Below 2^52 every x.5 is a double, so the rounded product lies on the same
// side of a half as the exact one; a product at (or, for margin, near) a half is a tie that
// printf settles on the exact binary value, and like a huge value it returns false.
bool AppendFixedFast(std::string& out, double v, int nDecimals, bool bThousands)
{
    if (nDecimals > 9 || !(std::fabs(v) < 1e15))
        return false;
    const double scaled = std::fabs(v) * kPow10[nDecimals];
    if (scaled >= 1e15)
        return false;
    const double whole = std::floor(scaled);
    const double frac = scaled - whole;
    // The product's rounding error is below scaled x 2^-53.
    if (std::fabs(frac - 0.5) <= scaled * 4e-16 + 1e-9)
        return false;
    auto n = static_cast<unsigned long long>(whole) + (frac > 0.5 ? 1 : 0);
    char buf[40];
    char* p = buf + sizeof buf;
    if (nDecimals > 0) {
        const auto pow = static_cast<unsigned long long>(kPow10[nDecimals]);
        auto f = static_cast<unsigned>(n % pow);
        n /= pow;
        for (int i = 0; i < nDecimals; ++i) {
            *--p = static_cast<char>('0' + f % 10);
            f /= 10;
        }
        *--p = '.';
    }
    int nDigits = 0;
    do {
        if (bThousands && nDigits > 0 && nDigits % 3 == 0)
            *--p = ',';
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
        ++nDigits;
    } while (n != 0);
    if (std::signbit(v))
        *--p = '-';
    out.append(p, buf + sizeof buf);
    return true;
}

}  // namespace

void InsertThousandsSeparators(std::string& text, size_t nFrom)
{
    size_t p = text.find('.', nFrom);
    if (p == std::string::npos)
        p = text.size();
    while (p >= nFrom + 4) {
        p -= 3;
        if (IsAsciiDigit(text[p - 1]))
            text.insert(p, 1, ',');
    }
}

void AppendFixed(std::string& out, double v, int nDecimals, bool bThousands)
{
    nDecimals = std::clamp(nDecimals, 0, 30);
    if (AppendFixedFast(out, v, nDecimals, bThousands))
        return;
    // 309 integer digits for the largest double, a sign, a point and the decimals.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, nDecimals);
    if (res.ec != std::errc{})
        return;
    const size_t nFrom = out.size();
    out.append(buf, res.ptr);
    if (bThousands)
        InsertThousandsSeparators(out, nFrom);
}

std::string FormatFixed(double v, int nDecimals)
{
    std::string s;
    AppendFixed(s, v, nDecimals);
    return s;
}

namespace {

size_t SkipBlanks(std::string_view s, size_t i)
{
    while (i < s.size() && IsAsciiSpace(s[i]))
        ++i;
    return i;
}

}  // namespace

bool ScanDouble(std::string_view s, size_t& pos, double& value)
{
    size_t i = SkipBlanks(s, pos);
    bool bPlus = false;
    if (i < s.size() && s[i] == '+') {
        bPlus = true;
        ++i;
    }
    if (i >= s.size() || (bPlus && s[i] == '-'))
        return false;
    double d = 0;
    const auto res =
        std::from_chars(s.data() + i, s.data() + s.size(), d, std::chars_format::general);
    if (res.ptr == s.data() + i)
        return false;
    if (res.ec == std::errc::result_out_of_range) {
        // strtod gives HUGE_VAL, or 0 for a number too close to zero, with the text's sign.
        const std::string_view num = s.substr(i, static_cast<size_t>(res.ptr - (s.data() + i)));
        const size_t e = num.find_first_of("eE");
        bool bTiny;
        if (e != std::string_view::npos) {
            bTiny = e + 1 < num.size() && num[e + 1] == '-';
        } else {
            const std::string_view whole = num.substr(0, num.find('.'));
            bTiny = whole.find_first_not_of("-0") == std::string_view::npos;
        }
        d = bTiny ? 0.0 : HUGE_VAL;
        if (num.front() == '-')
            d = -d;
    }
    value = d;
    pos = static_cast<size_t>(res.ptr - s.data());
    return true;
}

bool ScanInt(std::string_view s, size_t& pos, int& value)
{
    size_t i = SkipBlanks(s, pos);
    bool bNeg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        bNeg = s[i] == '-';
        ++i;
    }
    if (i >= s.size() || !IsAsciiDigit(s[i]))
        return false;
    long long v = 0;
    for (; i < s.size() && IsAsciiDigit(s[i]); ++i) {
        if (v <= static_cast<long long>(INT_MAX) + 1)
            v = v * 10 + (s[i] - '0');
    }
    if (bNeg)
        v = -v;
    value = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
    pos = i;
    return true;
}

double ParseDoubleC(std::string_view s)
{
    size_t pos = 0;
    double d = 0;
    return ScanDouble(s, pos, d) ? d : 0.0;
}

int ParseIntC(std::string_view s)
{
    size_t pos = 0;
    int v = 0;
    return ScanInt(s, pos, v) ? v : 0;
}

std::uint32_t ParseUnsignedAutoBase(std::string_view s)
{
    unsigned base = 10;
    std::size_t i = 0;
    if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        i = 2;
    } else if (!s.empty() && s[0] == '0') {
        base = 8;
    }
    std::uint64_t v = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        unsigned d;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        if (d >= base)
            break;
        v = v * base + d;
        if (v > 0xFFFFFFFFull)
            return 0xFFFFFFFFu;
    }
    return static_cast<std::uint32_t>(v);
}

}  // namespace tickora
