// Setting a price or a cash balance by hand: the change reaches the document's modified flag,
// so it is saved, and the views.
#include "model/SymbolValue.h"

#include "model/QuotewellDoc.h"

#include <gtest/gtest.h>

using namespace tickora;

namespace {

// Each case builds a document with one symbol, clears the modified flag and calls SetSymbolValue;
// the return value, the flag and the updates counted by a registered view must then agree on
// whether anything changed. The view counts only updates that carry HINT_SYMBOL_ALL and a symbol.
// A changed cash symbol must also end with a single lot of one share priced at the balance.
class CountingView : public IDocumentView {
public:
    void OnUpdate(IDocumentView*, std::uint32_t lHint, const HintPayload& payload) override
    {
        if (lHint == HINT_SYMBOL_ALL && HintSymbol(payload))
            ++updates;
    }
    int updates = 0;
};

TEST(SymbolValue, ChangedValuesMarkTheDocumentAndUnchangedOnesDoNot)
{
    struct Case {
        const char* symbol;
        double last;
        bool hasLot;
        const char* text;
        bool changed;
        double wantLast;
        const char* why;
    };
    const Case cases[] = {
        {"IBM", 10, false, "12.5", true, 12.5, "a new price"},
        {"IBM", 10, false, "1,234.5", true, 1234.5, "thousands separators"},
        {"IBM", 10, false, "10", false, 10, "the same price: nothing to save"},
        {"IBM", 10, false, "", false, 10, "empty text changes nothing"},
        {"IBM", 10, false, "abc", false, 10, "unreadable text changes nothing"},
        {"@CASH", 500, true, "750", true, 750, "a new balance"},
        {"@CASH", 500, false, "500", true, 500, "same balance, but the tranche is added"},
        {"@CASH", 500, true, "500", false, 500, "same balance and tranche"},
    };
    for (const Case& c : cases) {
        CQuotewellDoc doc;
        CountingView view;
        doc.AddView(&view);
        CStockInfo* s = doc.GetSymbol(doc.AddSymbol(c.symbol));
        s->m_dLast = c.last;
        if (c.hasLot) {
            auto lot = std::make_unique<CPurchaseLot>();
            lot->m_dShares = 1;
            lot->m_dPrice = c.last;
            s->AddLot(std::move(lot));
        }
        // Cleared after the symbol and lot are set up, so the flag read below reflects
        // SetSymbolValue alone.
        doc.SetModifiedFlag(false);
        EXPECT_EQ(SetSymbolValue(doc, *s, c.text), c.changed) << c.why;
        EXPECT_EQ(doc.IsModified(), c.changed) << c.why;
        EXPECT_EQ(view.updates, c.changed ? 1 : 0) << c.why;
        EXPECT_EQ(s->m_dLast, c.wantLast) << c.why;
        // For "@CASH" at 500 with no lot, the text "500" leaves m_dLast alone, so the lot is the
        // only visible change.
        if (s->IsCash() && c.changed) {
            ASSERT_EQ(s->GetLotCount(), 1) << c.why;
            EXPECT_EQ(s->GetLot(0)->m_dShares, 1.0) << c.why;
            EXPECT_EQ(s->GetLot(0)->m_dPrice, c.wantLast) << c.why;
        }
        // The view is declared after the document and so destroyed first; removing it leaves the
        // document no dangling pointer.
        doc.RemoveView(&view);
    }
}

}  // namespace
