// Symbols pasted into the list: a text with one symbol at the head of each line, whatever
// line ends the program that copied it used (CR LF, LF or a lone CR).
#pragma once

#include <string>
#include <string_view>

namespace tickora {

class CQuotewellDoc;

// The text with every line end turned into LF.
std::string NormalizeLineEnds(std::string_view text);
// Adds the symbol of each line to the document (into the current category when a category is
// shown), shows each, and reports "Added %d unique symbols; %d duplicates not added". The
// symbols are not queued for a quote.
void PasteSymbolText(CQuotewellDoc& doc, std::string_view text);

}  // namespace tickora
