// The local zone's changes of UTC offset, learnt from the C library one block of about eight
// years at a time and kept. Between two changes local time is plain calendar arithmetic on
// t + offset, so reading or writing history files of thousands of lines costs table look-ups
// instead of several localtime_r or mktime calls a line.
//
// A block is learnt by asking the library for the offset every two days and finding each
// change between two answers to the second. This misses only a change that is undone within
// two days, which no zone has had (the shortest on record lasted about four days). A zone
// whose local time is not plain arithmetic on the offset (one counting leap seconds) is found
// out while learning and left to the library, as are times before 1900 or after 2199.
#pragma once

#include "model/TimeUtil.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

namespace tickora {

class CZoneTable {
public:
    using Time64 = std::int64_t;

    // localtime_r of t; false when the library has to be asked (the caller does).
    bool LocalFields(Time64 t, std::tm& tm);
    // The stretch [lo, hi) around t with t's offset.
    bool OffsetSpan(Time64 t, Time64& lo, Time64& hi, long& gmtoff);
    // mktime (tm_isdst = -1) of local fields (out-of-range fields carry over) when exactly one
    // instant has them; false otherwise (a time skipped or repeated by a change), and the
    // library decides.
    bool FromLocalFields(const std::tm& tm, Time64& t);
    void Forget();

private:
    struct Offset {
        long gmtoff = 0;
        int isdst = 0;
        const char* zone = nullptr;
    };
    struct Change {
        Time64 t;  // the first second with the new offset
        Offset offset;
    };
    struct Block {
        Offset first;  // in effect at the block's start
        std::vector<Change> changes;
    };
    struct Span {
        Time64 lo, hi;
        Offset offset;
    };

    const Block* BlockFor(Time64 t);
    bool Learn(int nBlock, Block& block);
    bool SpanAt(Time64 t, Span& span);
    bool LibraryOffset(Time64 t, Offset& o);

    std::vector<std::unique_ptr<Block>> m_blocks;
    Span m_last{1, 0, {}};  // the span found last: nearly every question lies in it
    bool m_bUnfit = false;
};

}  // namespace tickora
