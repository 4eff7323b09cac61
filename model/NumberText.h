// Numbers to text and back in the C locale, whatever locale the process runs in: a ',' as
// decimal point must never reach a file or a page parser. These replace printf("%.*f"),
// atof, atoi and scanf's %d / %lf everywhere in the GUI-free code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tickora {

// printf("%.*f", nDecimals, v): rounded as printf rounds. nDecimals is held to 0-30. With
// bThousands the integer digits are grouped by ',' as InsertThousandsSeparators does.
void AppendFixed(std::string& out, double v, int nDecimals, bool bThousands = false);
// A ',' before every third digit left of the first '.' (or of the end), counted from there,
// where a digit precedes it: 1234567.891 -> 1,234,567.891, -123456 -> -123,456. Only the
// part of text from nFrom on is looked at.
void InsertThousandsSeparators(std::string& text, size_t nFrom = 0);
std::string FormatFixed(double v, int nDecimals);

// atof: leading blanks skipped, then the longest number at the start; 0 when there is none.
double ParseDoubleC(std::string_view s);
// atoi: leading blanks, an optional sign, digits; 0 when there are none. Saturates at the
// int range instead of overflowing.
int ParseIntC(std::string_view s);
// strtoul with base 0 on a 32-bit unsigned long: "0x" hexadecimal, a leading 0 octal, else
// decimal, read from the first character to the first one that is no digit of the base; a
// value too large reads as the largest.
std::uint32_t ParseUnsignedAutoBase(std::string_view s);

// One scanf conversion at s[pos]: blanks are skipped, then the number is read and pos moves
// past it. false (pos unchanged) when no number is there. ScanInt saturates like ParseIntC.
bool ScanInt(std::string_view s, size_t& pos, int& value);
bool ScanDouble(std::string_view s, size_t& pos, double& value);

}  // namespace tickora
