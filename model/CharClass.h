// Character classes of the byte strings the program stores (Windows-1252 text). Only ASCII
// letters, digits and blanks are classed; bytes at or above 0x80 are never letters or digits,
// and a negative char is never passed to the C library's <cctype> functions.
#pragma once

#include <string>
#include <string_view>

namespace tickora {

constexpr bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}
constexpr bool IsAsciiUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}
constexpr bool IsAsciiLower(char c)
{
    return c >= 'a' && c <= 'z';
}
constexpr bool IsAsciiAlpha(char c)
{
    return IsAsciiUpper(c) || IsAsciiLower(c);
}
constexpr bool IsAsciiAlnum(char c)
{
    return IsAsciiAlpha(c) || IsAsciiDigit(c);
}
// The blanks of the C locale's isspace: space, TAB, LF, VT, FF, CR.
constexpr bool IsAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
constexpr char ToAsciiLower(char c)
{
    return IsAsciiUpper(c) ? char(c - 'A' + 'a') : c;
}
constexpr char ToAsciiUpper(char c)
{
    return IsAsciiLower(c) ? char(c - 'a' + 'A') : c;
}

inline void MakeUpperAscii(std::string& s)
{
    for (char& c : s)
        c = ToAsciiUpper(c);
}
inline void MakeLowerAscii(std::string& s)
{
    for (char& c : s)
        c = ToAsciiLower(c);
}
inline bool EqualsNoCaseAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ToAsciiLower(a[i]) != ToAsciiLower(b[i]))
            return false;
    return true;
}
inline bool StartsWithNoCaseAscii(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsNoCaseAscii(text.substr(0, prefix.size()), prefix);
}
// Trims IsAsciiSpace characters on both sides.
inline std::string_view TrimAscii(std::string_view s)
{
    while (!s.empty() && IsAsciiSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsAsciiSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

}  // namespace tickora
