// A small portfolio for the money tests: one cash account and the symbols traded, with
// compact rows of every tranche and transaction so that a test can write the whole expected
// state out by hand.
#pragma once

#include "model/CashAccount.h"
#include "model/QuotewellDoc.h"
#include "model/TradeEntry.h"

#include "ModelTestTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace tickora {

struct LotRow {
    double shares, price, commission;
    bool operator==(const LotRow& o) const
    {
        return Near(shares, o.shares) && Near(price, o.price) && Near(commission, o.commission);
    }
    static bool Near(double a, double b) { return std::fabs(a - b) < 1e-9; }
};
inline std::ostream& operator<<(std::ostream& os, const LotRow& r)
{
    return os << r.shares << " @ " << r.price << " c" << r.commission;
}

struct TransRow {
    int type;
    const char* symbol;
    double shares, price, basis, commission;
    bool operator==(const TransRow& o) const
    {
        return type == o.type && std::string_view(symbol) == o.symbol &&
               LotRow::Near(shares, o.shares) && LotRow::Near(price, o.price) &&
               LotRow::Near(basis, o.basis) && LotRow::Near(commission, o.commission);
    }
};
inline std::ostream& operator<<(std::ostream& os, const TransRow& r)
{
    return os << CTransaction::GetTypeText(r.type) << ' ' << r.symbol << ' ' << r.shares << " @ "
              << r.price << " basis " << r.basis << " c" << r.commission;
}

class PortfolioLedger : public NewYorkTime {
protected:
    void SetUp() override
    {
        NewYorkTime::SetUp();
        cash = doc.GetSymbol(doc.AddSymbol("@CASH"));
        cash->m_dLast = 10000;
        auto lot = std::make_unique<CPurchaseLot>();  // a cash account holds one share
        lot->m_dShares = 1;
        lot->m_dPrice = 10000;
        cash->AddLot(std::move(lot));
        doc.SetModifiedFlag(false);
    }

    CStockInfo* Symbol(const char* text) { return doc.GetSymbol(doc.AddSymbol(text)); }

    // A trade on 3 March 2025 recorded at a stamp that grows with every call.
    tickora::CTradeRecord Trade(double shares, double price, double commission)
    {
        return {shares, price, commission, MakeLocalDateTime(2025, 3, 3), ++tNow};
    }

    static std::vector<LotRow> Lots(const CStockInfo& s)
    {
        std::vector<LotRow> rows;
        for (const auto& l : s.m_lots)
            rows.push_back({l->m_dShares, l->m_dPrice, l->m_dCommission});
        return rows;
    }
    std::vector<TransRow> Journal() const
    {
        std::vector<TransRow> rows;
        for (int i = 0; i < doc.GetTransactionCount(); ++i) {
            const CTransaction* t = doc.GetTransaction(i);
            rows.push_back({t->m_nType, t->m_strSymbol.c_str(), t->m_dShares, t->m_dPrice,
                            t->m_dBasis, t->m_dCommission});
        }
        return rows;
    }
    // The cash balance and its tranche agree.
    double Cash() const
    {
        EXPECT_DOUBLE_EQ(cash->GetLot(0)->m_dPrice, cash->m_dLast);
        return cash->m_dLast;
    }

    CQuotewellDoc doc;
    CStockInfo* cash = nullptr;
    Time64 tNow = 1'740'000'000;
};

}  // namespace tickora
