// fuzz-deps: tk_model
// Setting a symbol's fields from imported text, then showing them: any text for any field
// id must be stored or refused without harm, and every field text must be producible
// afterwards in both number modes.
#include "model/StockInfo.h"
#include "model/TimeUtil.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace tickora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool s_tz = [] {
        setenv("TZ", "America/New_York", 1);
        tickora::ApplyZoneChange();
        return true;
    }();
    (void)s_tz;
    if (size < 2)
        return 0;
    const int nFieldId = static_cast<int>(data[0]) - 10;  // -10 .. 245: with and without rows
    const std::uint8_t flags = data[1];
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    CStockInfo s(text.substr(0, flags & 0x07));
    auto lot = std::make_unique<CPurchaseLot>();
    lot->m_dShares = (flags & 0x08) ? -10 : 10;
    lot->m_dPrice = 3.25;
    s.AddLot(std::move(lot));
    const bool bHasRow = CStockInfo::FindStockField(nFieldId) >= 0;
    if (s.SetFieldFromText(nFieldId, text) != bHasRow)
        std::abort();

    CDisplayFormat fmt;
    fmt.m_nFractions = (flags & 0x10) ? 0 : 1;
    fmt.m_nPrecision = flags >> 5;
    fmt.m_bThousands = (flags & 0x04) != 0;
    fmt.m_bShowZero = (flags & 0x02) != 0;
    fmt.m_tNow = 1700000000;
    std::string out;
    for (int id = FIELD_FIRST - 1; id <= FIELD_LAST + 1; ++id) {
        s.GetFieldText(id, out, (flags & 0x01) != 0, fmt);
        (void)s.GetFieldValue(id);
    }
    CStockInfo copy;
    copy.CopyFrom(s);
    if (!copy.IsEqual(s))
        std::abort();
    return 0;
}
