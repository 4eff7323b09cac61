/*
 * Turns the three typed texts into a CTradeEntry, computes its amounts and formats the labels
 * shown beside it. ParseTradeEntry rejects only unreadable or overflowing input, so callers ask
 * IsValidPurchase or IsValidSale about the ranges separately. Both label functions share one
 * commission text and differ only in the total.
 */
#include "model/TradeEntry.h"

#include "model/FieldIds.h"
#include "model/StockInfo.h"
#include "model/TextParse.h"

#include <cmath>

namespace tickora {

// The result is a view into the caller's text, so it must not outlive that text; all blanks give
// an empty view.
std::string_view TrimBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

double CTradeEntry::CommissionAmount() const
{
    // 100 shares at 50 with "1%" give 100 * 1 * 50 * 0.01 = 50; fabs keeps the commission positive
    // for negative shares.
    if (bPercent)
        return std::fabs(dShares) * dCommissionNumber * dPrice * 0.01;
    return dCommissionNumber;
}

double CTradeEntry::SaleProceeds() const
{
    return dPrice * std::fabs(dShares) - CommissionAmount();
}

double CTradeEntry::SaleNet(bool bShort) const
{
    return bShort ? -SaleProceeds() : SaleProceeds();
}

bool CTradeEntry::IsValidPurchase() const
{
    return dShares > 0 && dPrice >= 0 && dCommissionNumber >= 0;
}

bool CTradeEntry::IsValidSale(bool bShort) const
{
    return (dShares > 0 || (bShort && dShares < 0)) && dPrice >= 0 && dCommissionNumber >= 0;
}

std::optional<CTradeEntry> ParseTradeEntry(std::string_view shares, std::string_view price,
                                           std::string_view commission)
{
    CTradeEntry e;
    // Trimmed first, so that "1% " still ends in '%' at the test below.
    const std::string_view comm = TrimBlanks(commission);
    if (!ParseHtmlNumber(shares, 0, &e.dShares, true) ||
        !ParseHtmlNumber(price, 0, &e.dPrice, true) ||
        !ParseHtmlNumber(comm, 0, &e.dCommissionNumber, true))
        return std::nullopt;
    e.bPercent = comm.size() >= 2 && comm.back() == '%';
    // Each number is finite, but a product of two huge ones is not: no total to show or book.
    if (!std::isfinite(e.PurchaseTotal()) || !std::isfinite(e.SaleProceeds()))
        return std::nullopt;
    return e;
}

CDisplayFormat EntryFormat(const CDisplayFormat& fmt)
{
    // Works on a copy, leaving the caller's display settings as they were.
    CDisplayFormat f = fmt;
    f.m_nFractions = 1;
    f.m_bShowZero = true;
    return f;
}

namespace {

std::string Number(const CStockInfo& symbol, double v, const CDisplayFormat& fmt)
{
    std::string s;
    symbol.FormatNumber(v, s, FMT_USER, true, EntryFormat(fmt));
    return s;
}

std::string CommissionLabel(const CTradeEntry& e, const CStockInfo& symbol,
                            const CDisplayFormat& fmt)
{
    if (e.bPercent)
        return Number(symbol, e.CommissionAmount(), fmt);
    const double dAmount = std::fabs(e.dShares) * e.dPrice;
    // A commission of 25 on 100 shares at 50 shows 25 / 5000 * 100 = 0.5 percent; a zero amount
    // shows 0 instead of dividing by it.
    return Number(symbol, dAmount == 0 ? 0 : e.CommissionAmount() / dAmount * 100, fmt) + "%";
}

}  // namespace

CTradeLabels PurchaseLabels(const CTradeEntry& e, const CStockInfo& symbol,
                            const CDisplayFormat& fmt)
{
    return {CommissionLabel(e, symbol, fmt), Number(symbol, e.PurchaseTotal(), fmt)};
}

CTradeLabels SaleLabels(const CTradeEntry& e, bool bShort, const CStockInfo& symbol,
                        const CDisplayFormat& fmt)
{
    return {CommissionLabel(e, symbol, fmt), Number(symbol, e.SaleNet(bShort), fmt)};
}

}  // namespace tickora
