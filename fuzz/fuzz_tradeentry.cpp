// fuzz-deps: tk_model
// The typed numbers of a purchase, a sale and a split over arbitrary bytes. Whatever is
// typed, an accepted entry must give finite totals and labels, and an accepted split number
// must be a finite number above zero; a refused one leaves its output alone.
#include "model/SplitRecord.h"
#include "model/StockInfo.h"
#include "model/TradeEntry.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    // Three fields cut at the first two newlines: shares, price, commission.
    const size_t a = all.find('\n');
    const size_t b = a == std::string_view::npos ? a : all.find('\n', a + 1);
    const std::string_view shares = all.substr(0, a);
    const std::string_view price = a == std::string_view::npos ? "" : all.substr(a + 1, b - a - 1);
    const std::string_view commission = b == std::string_view::npos ? "" : all.substr(b + 1);

    if (const auto e = tickora::ParseTradeEntry(shares, price, commission)) {
        if (!std::isfinite(e->CommissionAmount()) || !std::isfinite(e->PurchaseTotal()) ||
            !std::isfinite(e->SaleNet(true)))
            std::abort();
        static const tickora::CStockInfo s_symbol("XYZ");
        const tickora::CDisplayFormat fmt;
        const auto l = tickora::SaleLabels(*e, true, s_symbol, fmt);
        if (l.strTotal.empty() || l.strCommission.empty())
            std::abort();
    }
    double v = -1;
    if (tickora::ParseSplitNumber(all, v)) {
        if (!(v > 0) || !std::isfinite(v))
            std::abort();
    } else if (v != -1) {
        std::abort();
    }
    return 0;
}
