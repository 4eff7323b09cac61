/*
 * Turns typed text into a symbol's price, mirrors it into lot 0 for cash, and notifies the
 * document only when a stored number differs.
 */
#include "model/SymbolValue.h"

#include "model/PurchaseLot.h"
#include "model/QuotewellDoc.h"
#include "model/TextParse.h"

#include <memory>

namespace tickora {

bool SetSymbolValue(CQuotewellDoc& doc, CStockInfo& symbol, std::string_view text)
{
    double dValue = 0;
    if (text.empty() || !ParseHtmlNumber(text, 0, &dValue, true))
        return false;
    bool bChanged = symbol.m_dLast != dValue;
    symbol.m_dLast = dValue;
    if (symbol.IsCash()) {
        CPurchaseLot* lot = symbol.GetLot(0);
        if (!lot) {
            lot = symbol.AddLot(std::make_unique<CPurchaseLot>());
            bChanged = true;
        }
        // Checked even when the price is the same, so a lot out of step with it is still corrected
        // and reported.
        if (lot->m_dShares != 1.0 || lot->m_dPrice != dValue)
            bChanged = true;
        lot->m_dShares = 1.0;
        lot->m_dPrice = dValue;
    }
    if (!bChanged)
        return false;
    doc.SetModifiedFlag();
    doc.UpdateAllViews(nullptr, HINT_SYMBOL_ALL, &symbol);
    return true;
}

}  // namespace tickora
