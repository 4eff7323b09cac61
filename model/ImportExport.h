// Export of symbol lines and the imports of symbol lists and history lines. The operations are
// members of CQuotewellDoc (ImportExport.cpp); this header holds the texts they show and the
// line splitting they share with the history reader.
#pragma once

#include <string_view>

namespace tickora {

inline constexpr std::string_view kImportSymbolsDoneText =
    "Added %d unique symbols; %d duplicates not added";
inline constexpr std::string_view kCreateImportedSymbolText =
    "Symbol %s does not exist in the current document.  Would you like to create it?";

// The largest import file read into memory.
inline constexpr unsigned long long kMaxImportFileBytes = 256ull * 1024 * 1024;

// Calls f(line) for every line of text, without its LF and a CR before it; a last line without
// a line break is a line too.
template <class F>
void ForEachLine(std::string_view text, F&& f)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos)
            eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        f(line);
    }
}

}  // namespace tickora
