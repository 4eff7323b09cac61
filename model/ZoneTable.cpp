/*
 * Converts between instants and local time from a table of UTC offsets learned from localtime_r.
 * LocalFields, OffsetSpan and FromLocalFields all ask SpanAt, which tries the span of the last
 * answer and then BlockFor, where a block is learned on first use. Each library answer is checked
 * against Fill, and one mismatch makes BlockFor decline until Forget is called. A false result
 * means the table has no answer, not that the time is wrong. Forget is also needed when the
 * library's zone changes, since learned blocks are not looked up again.
 */
#include "model/ZoneTable.h"

#include <algorithm>
#include <cstring>

namespace tickora {

namespace {

using Time64 = CZoneTable::Time64;

constexpr Time64 kDay = 86400;
// The distance between Learn's probes. A longer step needs fewer library calls but can pass over
// an offset that lasts only briefly.
constexpr Time64 kStep = 2 * kDay;
constexpr int kBlockShift = 28;  // blocks of 2^28 seconds, about eight and a half years
constexpr Time64 kBlockLength = Time64{1} << kBlockShift;
constexpr Time64 kBase = DaysFromCivil(1900, 1, 1) * kDay;
constexpr int kBlockCount = 36;  // to 2200
constexpr Time64 kEnd = kBase + kBlockCount * kBlockLength;

struct Civil {
    Time64 year;
    int month, day;  // 1-12, 1-31
};

// Counts years from 1 March, so the leap day falls at the end, in eras of 400 years or 146097
// days. Day 0 becomes 719468: era 4, day 135080 of it, year 369, day 306 of that year, month index
// 10, and so 1 January 1970. January and February belong to the next civil year, hence the added
// 1.
constexpr Civil CivilFromDays(Time64 z)
{
    z += 719468;
    const Time64 era = FloorDiv(z, 146097);
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const auto day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const auto month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<Time64>(yoe) + era * 400 + (month <= 2), month, day};
}

void Fill(Time64 t, long gmtoff, int isdst, const char* zone, std::tm& tm)
{
    const Time64 local = t + gmtoff;
    // Rounded down, not toward zero, so the seconds stay within 0 to 86399 before 1970 too: -1 is
    // day -1 at 23:59:59.
    const Time64 days = FloorDiv(local, kDay);
    const auto secs = static_cast<int>(local - days * kDay);
    const Civil c = CivilFromDays(days);
    tm = std::tm{};
    tm.tm_year = static_cast<int>(c.year - 1900);
    tm.tm_mon = c.month - 1;
    tm.tm_mday = c.day;
    tm.tm_hour = secs / 3600;
    tm.tm_min = secs / 60 % 60;
    tm.tm_sec = secs % 60;
    // The second modulo brings negative remainders back into range: day -5 gives -1, then 6, a
    // Saturday.
    tm.tm_wday = static_cast<int>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
    tm.tm_yday = static_cast<int>(days - DaysFromCivil(c.year, 1, 1));
    tm.tm_isdst = isdst;
    tm.tm_gmtoff = gmtoff;
    tm.tm_zone = zone;
}

// Offset, daylight flag and zone name are left out, because Fill copies them from the library's
// answer and they would match anyway.
bool SameFields(const std::tm& a, const std::tm& b)
{
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday &&
           a.tm_hour == b.tm_hour && a.tm_min == b.tm_min && a.tm_sec == b.tm_sec &&
           a.tm_wday == b.tm_wday && a.tm_yday == b.tm_yday;
}

// A new name or daylight flag counts as a change even when the offset stays. Names are compared by
// text, since equal names may lie at different addresses.
template <class O>
bool Equal(const O& a, const O& b)
{
    return a.gmtoff == b.gmtoff && a.isdst == b.isdst &&
           (a.zone == b.zone || (a.zone && b.zone && std::strcmp(a.zone, b.zone) == 0));
}

}  // namespace

void CZoneTable::Forget()
{
    m_blocks.clear();
    // A span that ends before it starts contains no instant, so the next query cannot be answered
    // from it.
    m_last = Span{1, 0, {}};
    m_bUnfit = false;
}

// The library's offset at t, checked against the arithmetic the table answers with.
bool CZoneTable::LibraryOffset(Time64 t, Offset& o)
{
    std::tm lib{};
    const auto tt = static_cast<std::time_t>(t);
    if (!localtime_r(&tt, &lib))
        return false;
    o = {lib.tm_gmtoff, lib.tm_isdst, lib.tm_zone};
    std::tm mine{};
    Fill(t, o.gmtoff, o.isdst, o.zone, mine);
    if (!SameFields(mine, lib)) {
        m_bUnfit = true;
        return false;
    }
    return true;
}

// Steps through the block comparing each probe with the current offset, and narrows any difference
// down to its first second. The changes are appended in rising time order, which the binary search
// in SpanAt relies on.
bool CZoneTable::Learn(int nBlock, Block& block)
{
    const Time64 start = kBase + nBlock * kBlockLength;
    const Time64 last = start + kBlockLength - 1;
    if (!LibraryOffset(start, block.first))
        return false;
    Offset current = block.first;
    Time64 known = start;  // the last second known to have the current offset
    Time64 probe = std::min(start + kStep, last);
    for (;;) {
        Offset o;
        if (!LibraryOffset(probe, o))
            return false;
        if (Equal(o, current)) {
            if (probe == last)
                return true;
            known = probe;
            probe = std::min(probe + kStep, last);
            continue;
        }
        // A change in (known, probe]: its first second, found by halving.
        Time64 lo = known, hi = probe;
        // At all times lo has the current offset and hi does not, so when they are neighbours hi
        // is the first second of the change. A two-day step takes at most 18 halvings.
        while (hi - lo > 1) {
            const Time64 mid = lo + (hi - lo) / 2;
            Offset m;
            if (!LibraryOffset(mid, m))
                return false;
            (Equal(m, current) ? lo : hi) = mid;
        }
        Offset after;
        if (!LibraryOffset(hi, after))
            return false;
        block.changes.push_back({hi, after});
        current = after;
        known = hi;  // the probe is compared again: a second change may follow before it
    }
}

const CZoneTable::Block* CZoneTable::BlockFor(Time64 t)
{
    if (m_bUnfit || t < kBase || t >= kEnd)
        return nullptr;
    const auto n = static_cast<std::size_t>((t - kBase) >> kBlockShift);
    if (m_blocks.empty())
        m_blocks.resize(kBlockCount);
    if (!m_blocks[n]) {
        auto block = std::make_unique<Block>();
        // A block that could not be learned completely is dropped, so a stored block is always
        // whole.
        if (!Learn(static_cast<int>(n), *block))
            return nullptr;
        m_blocks[n] = std::move(block);
    }
    return m_blocks[n].get();
}

bool CZoneTable::SpanAt(Time64 t, Span& span)
{
    if (t >= m_last.lo && t < m_last.hi) {
        span = m_last;
        return true;
    }
    const Block* b = BlockFor(t);
    if (!b)
        return false;
    const Time64 start = kBase + ((t - kBase) >> kBlockShift) * kBlockLength;
    // Finds the first change after t; the one before it is in force, and a change at exactly t
    // already counts. Spans also end at block borders, even where the offset carries on.
    const auto it = std::upper_bound(b->changes.begin(), b->changes.end(), t,
                                     [](Time64 x, const Change& c) { return x < c.t; });
    span.lo = it == b->changes.begin() ? start : std::prev(it)->t;
    span.hi = it == b->changes.end() ? start + kBlockLength : it->t;
    span.offset = it == b->changes.begin() ? b->first : std::prev(it)->offset;
    m_last = span;
    return true;
}

bool CZoneTable::LocalFields(Time64 t, std::tm& tm)
{
    Span s;
    if (!SpanAt(t, s))
        return false;
    Fill(t, s.offset.gmtoff, s.offset.isdst, s.offset.zone, tm);
    return true;
}

bool CZoneTable::OffsetSpan(Time64 t, Time64& lo, Time64& hi, long& gmtoff)
{
    Span s;
    if (!SpanAt(t, s))
        return false;
    lo = s.lo;
    hi = s.hi;
    gmtoff = s.offset.gmtoff;
    return true;
}

// Succeeds only when exactly one instant has these fields. If clocks go from -5 h to -4 h at 07:00
// UTC, 02:30 local gives 07:30 and 06:30, each outside its own span, so none is found. If they go
// back at 06:00 UTC, 01:30 fits both 05:30 and 06:30. Both cases return false, and t means
// something only on true.
bool CZoneTable::FromLocalFields(const std::tm& tm, Time64& t)
{
    const Time64 local = FieldsAsUtc(tm);
    const Time64 first = local - kMaxUtcOffset, last = local + kMaxUtcOffset;
    if (first < kBase || last >= kEnd)
        return false;
    // Every instant with these local fields lies in [first, last]: each span of one offset
    // there gives at most one.
    int nFound = 0;
    for (Time64 x = first; x <= last;) {
        Span s;
        if (!SpanAt(x, s))
            return false;
        const Time64 candidate = local - s.offset.gmtoff;
        // Spans are half open and do not overlap, so an instant on a block border is counted once.
        if (candidate >= s.lo && candidate < s.hi) {
            t = candidate;
            ++nFound;
        }
        x = s.hi;
    }
    return nFound == 1;
}

}  // namespace tickora
