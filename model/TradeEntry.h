// The numbers a purchase or a sale is entered with: shares, price per share and a commission
// typed either as an amount or as a percentage of the trade ("1%"), read from the user's
// texts, judged, and turned into the commission amount, the purchase total or the sale's net
// and the texts the entry forms show beside them.
#pragma once

#include "model/DisplayFormat.h"
#include "model/TimeUtil.h"

#include <optional>
#include <string>
#include <string_view>

namespace tickora {

class CStockInfo;

// Blanks (spaces and tabs) cut from both ends.
std::string_view TrimBlanks(std::string_view text);

struct CTradeEntry {
    double dShares = 0;
    double dPrice = 0;
    double dCommissionNumber = 0;  // as typed, without the '%'
    bool bPercent = false;         // the commission text ends in '%'

    // A percentage is of the trade's amount, |shares| x price.
    double CommissionAmount() const;
    // price x shares + commission: what a purchase costs.
    double PurchaseTotal() const { return dPrice * dShares + CommissionAmount(); }
    // What a sale brings in: price x |shares| - commission. Negative when the commission is
    // larger than the proceeds.
    double SaleProceeds() const;
    // The "Net Sale" figure: the proceeds of a sale; for a short sale the form shows
    // commission - proceeds instead (negative for a normal short sale).
    double SaleNet(bool bShort) const;
    // A purchase needs shares > 0, price >= 0 and commission >= 0.
    bool IsValidPurchase() const;
    // A sale the same, except that with bShort the shares may also be negative.
    bool IsValidSale(bool bShort) const;
};

// Reads the three texts with the lenient number reader (thousands separators allowed). A
// commission text of two or more characters (after trimming) that ends in '%' is a
// percentage. nullopt when any of the three holds no number; the ranges are not judged here.
std::optional<CTradeEntry> ParseTradeEntry(std::string_view shares, std::string_view price,
                                           std::string_view commission);

// The formats the entry forms use: decimals always, and zeros shown, so that a number put
// into an edit field reads back as the same number.
CDisplayFormat EntryFormat(const CDisplayFormat& fmt);

// The texts beside an entry: the commission in its other form (the amount for a percentage,
// the percentage of |shares| x price for an amount, 0 when that is 0) and the total (purchase)
// or net (sale), in the user number format.
struct CTradeLabels {
    std::string strCommission;
    std::string strTotal;
};
CTradeLabels PurchaseLabels(const CTradeEntry& e, const CStockInfo& symbol,
                            const CDisplayFormat& fmt);
CTradeLabels SaleLabels(const CTradeEntry& e, bool bShort, const CStockInfo& symbol,
                        const CDisplayFormat& fmt);

// What a purchase or a sale is recorded with: the numbers and the amount of commission
// already worked out, the trade's day and the moment of recording (the creation stamp).
struct CTradeRecord {
    double dShares = 0;
    double dPrice = 0;
    double dCommission = 0;  // the amount
    Time64 tDate = 0;        // 00:00 local of the trade's day
    Time64 tNow = 0;         // the stamp of every tranche and transaction written

    static CTradeRecord From(const CTradeEntry& e, Time64 tDate, Time64 tNow)
    {
        return {e.dShares, e.dPrice, e.CommissionAmount(), tDate, tNow};
    }
};

}  // namespace tickora
