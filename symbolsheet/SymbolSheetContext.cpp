/*
 * Puts a sheet question to the document's prompt port, and answers Yes when either document or
 * port is null.
 */
#include "symbolsheet/SymbolSheetContext.h"

#include "model/QuotewellDoc.h"

namespace tickora {

PromptAnswer CSymbolSheetContext::Ask(std::string_view text, PromptButtons buttons) const
{
    IPromptPort* prompt = portfolio.pDoc ? portfolio.pDoc->GetPorts().pPrompt : nullptr;
    return prompt ? prompt->Ask(text, buttons) : PromptAnswer::Yes;
}

}  // namespace tickora
