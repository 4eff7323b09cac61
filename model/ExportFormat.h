// Line formats for export and import: a format is a list of column codes (field ids, literal
// characters or fixed-width fields) with quoting and a separator. The built-in formats and the
// "History Data" format of the history files are tables here.
#pragma once

#include "model/DisplayFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tickora {

class CStockInfo;

// Column codes. A code with a zero high byte and zero bits 16-23 is a field id; with bits 16-23
// set (and the rest zero) it is that literal character; with a non-zero high byte it is a
// fixed-width field: field id in bits 0-15, width in the low six bits of the high byte, and
// EXPORT_STRIP_PREFIX asks for an index or hash symbol's first character to be dropped.
inline constexpr std::uint32_t EXPORT_LITERAL_MASK = 0x00FF0000u;
inline constexpr std::uint32_t EXPORT_WIDTH_MASK = 0xFF000000u;
inline constexpr std::uint32_t EXPORT_STRIP_PREFIX = 0x80000000u;

constexpr std::uint32_t ExportLiteral(char ch)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(ch)) << 16;
}
constexpr std::uint32_t ExportFixedWidth(int nFieldId, int nWidth, bool bStripPrefix)
{
    return (bStripPrefix ? EXPORT_STRIP_PREFIX : 0u) |
           (static_cast<std::uint32_t>(nWidth & 0x3F) << 24) |
           static_cast<std::uint32_t>(nFieldId & 0xFFFF);
}
constexpr bool IsFixedWidthCode(std::uint32_t code)
{
    return (code & EXPORT_WIDTH_MASK) != 0;
}
constexpr bool IsLiteralCode(std::uint32_t code)
{
    return !IsFixedWidthCode(code) && (code & EXPORT_LITERAL_MASK) != 0;
}
constexpr int CodeFieldId(std::uint32_t code)
{
    return static_cast<int>(code & 0xFFFF);
}
constexpr int CodeWidth(std::uint32_t code)
{
    return static_cast<int>((code >> 24) & 0x3F);
}
constexpr char CodeLiteral(std::uint32_t code)
{
    return static_cast<char>((code >> 16) & 0xFF);
}

class CExportFormat {
public:
    std::string m_strName;
    bool m_bDateLine = false;
    std::vector<std::uint32_t> m_columns;
    bool m_bQuote = false;
    bool m_bDecimals = true;
    char m_chSeparator = 0;  // 0 = none

    bool operator==(const CExportFormat&) const = default;
};

inline constexpr std::string_view kHistoryFormatName = "History Data";

// The seven built-in formats in list order ("Comma separated" and "Tab separated" get the
// shown columns of the symbol view at export time).
std::vector<std::unique_ptr<CExportFormat>> MakeDefaultExportFormats();
// The format of the history files: date, time, price, high, low, volume, open, bid, ask.
CExportFormat MakeHistoryFormat();

// The record line writer: one line of the given columns for the symbol, ended by CR LF. For
// the line, thousands separators and volumes in hundreds are off, zeros are written and the
// last-update field carries the full date ("%m/%d/%y %H:%M").
void AppendRecordLine(std::string& out, const CStockInfo& symbol,
                      const std::vector<std::uint32_t>& columns, bool bQuote, char chSeparator,
                      bool bDecimal, CDisplayFormat fmt);

}  // namespace tickora
