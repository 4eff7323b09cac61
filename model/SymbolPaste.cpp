#include "model/SymbolPaste.h"

#include "model/QuotewellDoc.h"

namespace tickora {

std::string NormalizeLineEnds(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void PasteSymbolText(CQuotewellDoc& doc, std::string_view text)
{
    doc.ImportSymbolLines(NormalizeLineEnds(text));
}

}  // namespace tickora
