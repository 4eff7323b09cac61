// Export of symbol lines and the imports of symbol lists and history lines, over the
// document. CQuotewellDoc's members of the same names forward here.
#pragma once

#include "model/QuotewellDoc.h"

#include <string>
#include <string_view>

namespace tickora {

inline constexpr std::string_view kImportSymbolsDoneText =
    "Added %d unique symbols; %d duplicates not added";
inline constexpr std::string_view kCreateImportedSymbolText =
    "Symbol %s does not exist in the current document.  Would you like to create it?";

// The largest import file read into memory.
inline constexpr unsigned long long kMaxImportFileBytes = 256ull * 1024 * 1024;

namespace importexport {

// Null symbols = every symbol. Appends, or replaces the file in one rename. true only when
// every byte was written; otherwise false with the reason, and the file holds what it held.
bool ExportSymbols(const CQuotewellDoc& doc, const std::string& path, const SymbolList* pSymbols,
                   const CExportFormat* pFormat, bool bAppend, std::string* pError = nullptr);

// A line that names a symbol: a letter or digit first, or one of "$#/@.^" before one.
bool IsSymbolLine(std::string_view text);
// false when the file cannot be read.
bool ImportSymbolList(CQuotewellDoc& doc, const std::string& path);
// The number of lines that named a symbol (the unique ones and the duplicates).
int ImportSymbolLines(CQuotewellDoc& doc, std::string_view text);

// History lines of many symbols merged into their end-of-day files. false when the file
// cannot be read or an end-of-day file cannot be written (the user is told which).
bool ImportHistoryData(CQuotewellDoc& doc, const std::string& path, const CExportFormat* pFormat);
// pSymbolLines (when given) receives the number of lines that named a symbol.
bool ImportHistoryLines(CQuotewellDoc& doc, std::string_view text, const CExportFormat* pFormat,
                        int* pSymbolLines = nullptr);
// One symbol's quoted history lines merged into its end-of-day file; false when the file
// cannot be written (the user is told).
bool ImportSymbolHistory(CQuotewellDoc& doc, CStockInfo* pSymbol, std::string_view source,
                         const CExportFormat* pFormat);

}  // namespace importexport

}  // namespace tickora
