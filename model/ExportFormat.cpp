// The built-in line formats, written once as a table.
#include "model/ExportFormat.h"

#include "model/StockInfo.h"

#include <initializer_list>

namespace tickora {

namespace {

// One table row; the column lists are copied into each CExportFormat built from it.
struct BuiltInFormat {
    const char* name;
    std::initializer_list<std::uint32_t> columns;
    char separator;
    bool quote;
    bool dateLine;
};

// The first two rows have no columns because RunExport fills them in by index 0 and 1, so their
// position matters. A separator of 0 writes none: QuoteLink relies on its padded first column
// instead.
const BuiltInFormat kBuiltInFormats[] = {
    {"Comma separated", {}, ',', false, false},
    {"Tab separated", {}, '\t', false, false},
    {"Quicken (upto 4.0)", {1, 2, 24}, ',', true, false},
    {"Quicken (5.0, 6.0)", {1, 31, 6, 7, 2, 3, 24}, ' ', false, false},
    {"MetaStock", {1, ExportLiteral('d'), 24, 15, 6, 7, 2, 31, 18}, ',', false, false},
    {"QuoteLink", {ExportFixedWidth(1, 10, true), 2}, 0, false, true},
    {"Prodigy Quotetrack", {1, 41, 2}, ',', true, false},
};

}  // namespace

std::vector<std::unique_ptr<CExportFormat>> MakeDefaultExportFormats()
{
    std::vector<std::unique_ptr<CExportFormat>> formats;
    for (const auto& f : kBuiltInFormats) {
        auto p = std::make_unique<CExportFormat>();
        p->m_strName = f.name;
        p->m_columns.assign(f.columns.begin(), f.columns.end());
        p->m_chSeparator = f.separator;
        p->m_bQuote = f.quote;
        p->m_bDateLine = f.dateLine;
        p->m_bDecimals = true;
        formats.push_back(std::move(p));
    }
    return formats;
}

CExportFormat MakeHistoryFormat()
{
    CExportFormat f;
    f.m_strName = std::string(kHistoryFormatName);
    f.m_columns = {24, 43, 2, 6, 7, 4, 15, 16, 17};
    f.m_bDecimals = true;
    f.m_chSeparator = '\t';
    return f;
}

// Builds the line in place at the end of out. fmt is taken by value, so the overrides below don't
// reach the caller's settings. An empty column list still adds the CR LF.
void AppendRecordLine(std::string& out, const CStockInfo& symbol,
                      const std::vector<std::uint32_t>& columns, bool bQuote, char chSeparator,
                      bool bDecimal, CDisplayFormat fmt)
{
    fmt.m_bThousands = false;
    fmt.m_bVol100s = false;
    fmt.m_bShowZero = true;
    fmt.m_bLongDate = true;
    const std::string& sym = symbol.m_strSymbol;
    // A symbol of one character keeps it, since stripping would leave nothing.
    const bool bPrefixed = sym.size() >= 2 && (sym[0] == '$' || sym[0] == '^' || sym[0] == '#');
    std::string text;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::uint32_t code = columns[i];
        // The high byte is tested first, as a fixed-width code also carries a field id in its low
        // bits.
        if (IsFixedWidthCode(code)) {
            symbol.GetFieldText(CodeFieldId(code), text, bDecimal, fmt);
            if ((code & EXPORT_STRIP_PREFIX) && bPrefixed && !text.empty())
                text.erase(0, 1);
            const std::size_t width = static_cast<std::size_t>(CodeWidth(code));
            // Padding only, never cutting: with width 10, "^DJI" becomes "DJI" and seven spaces,
            // while a longer text keeps its full length.
            if (text.size() < width)
                text.append(width - text.size(), ' ');
        } else if (IsLiteralCode(code)) {
            // No field is read here; 0x00640000 yields "d", which is then separated and quoted
            // like a value.
            text.assign(1, CodeLiteral(code));
        } else {
            symbol.GetFieldText(CodeFieldId(code), text, bDecimal, fmt);
        }
        // The separator goes before every column but the first, so none trails at the end of the
        // line.
        if (i > 0 && chSeparator != 0)
            out.push_back(chSeparator);
        if (bQuote)
            out.push_back('"');
        out.append(text);
        if (bQuote)
            out.push_back('"');
    }
    out.append("\r\n");
}

}  // namespace tickora
