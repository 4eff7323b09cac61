// A stock split of one symbol: the ratio as typed, the check for a split already recorded
// that day, and the split itself over the tranches, optionally the price histories, and the
// Split transaction.
#pragma once

#include "model/TimeUtil.h"

#include <string>
#include <string_view>

namespace tickora {

class CQuotewellDoc;
class CStockInfo;
class CTransaction;

// A ratio a : b holds a shares after the split for every b before it.
struct CSplitRatio {
    double dNew = 2;
    double dOld = 1;
};

// Reads one number of a ratio: the whole text (blanks around it allowed) must be a finite
// number greater than 0. false (value unchanged) otherwise.
bool ParseSplitNumber(std::string_view text, double& value);
// The message shown for a ratio number that ParseSplitNumber refuses.
extern const char* const kInvalidSplitRatioText;

// The document holds a Split of this symbol dated on that local day.
bool HasSplitOnDay(const CQuotewellDoc& doc, const CStockInfo& symbol, Time64 day);

// What a split changed beyond the tranches and the journal.
struct CSplitResult {
    CTransaction* pTransaction = nullptr;
    bool bHistoryChanged = false;  // the arrays differ from their files now
};

// Applies a : b to every tranche (short ones too); with bHistory also to every intraday and
// end-of-day record dated before the split day (each array first read from its file when it
// is empty; the files themselves are written by the caller). Records a Split transaction on
// that day, stamped tNow. A ratio with a number that is not > 0 changes nothing.
CSplitResult ApplySplit(CQuotewellDoc& doc, CStockInfo& symbol, const CSplitRatio& ratio,
                        Time64 tDay, bool bHistory, Time64 tNow);

}  // namespace tickora
