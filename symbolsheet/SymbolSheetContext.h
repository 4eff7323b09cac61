// What the symbol property sheet needs from the window that opens it: the portfolio dialogs'
// context (document, settings, window host, choices), the quote services for the Advanced
// page, and the frame's alert check for new limits.
#pragma once

#include "dialogs/PortfolioDialogContext.h"
#include "model/DocumentPorts.h"

#include <string_view>

#include <functional>

namespace tickora {

class CQuoteServerList;
class CStockInfo;

struct CSymbolSheetContext {
    CPortfolioDialogContext portfolio;           // pDoc required
    const CQuoteServerList* pServers = nullptr;  // null: the Advanced page lists no service
    // Re-tests the symbol's alert state with its limits; empty: the state follows the limits
    // without telling anyone.
    std::function<void(CStockInfo&)> checkAlert;

    // A question through the document's prompt port; without one the answer is Yes.
    PromptAnswer Ask(std::string_view text, PromptButtons buttons) const;
};

}  // namespace tickora
