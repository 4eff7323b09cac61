// Line index and searches over a response.
#include "quotes/QuotePage.h"

#include "model/CharClass.h"

#include <algorithm>
#include <cstring>

namespace tickora {

namespace {

// Joins the lines of a response into one text buffer and finds labels in it by byte offset,
// turning each hit back into a line and a position. The constructors fill the buffer and the table
// of line starts, which the searches then only read. What still changes later is the lower-cased
// copy and the list of remembered finds, both filled on demand inside const calls. Walks by a line
// offset use line numbers alone and give nothing when they leave the page.
constexpr std::size_t kNpos = static_cast<std::size_t>(-1);

template <class Lines>
void Build(const Lines& lines, std::string& text, std::vector<std::size_t>& starts)
{
    // Lines "ab" and "c" become the text "ab\nc\n" with starts 0, 3 and 5. The extra last start
    // lets every line, the last one too, end just before the start that follows it.
    std::size_t total = 0;
    for (const auto& l : lines)
        total += l.size() + 1;
    text.reserve(total);
    starts.reserve(lines.size() + 1);
    for (const auto& l : lines) {
        starts.push_back(text.size());
        text.append(l.data(), l.size());
        text += '\n';
    }
    starts.push_back(text.size());
}

}  // namespace

CQuotePage::CQuotePage(std::span<const std::string> lines)
{
    Build(lines, m_text, m_starts);
}

CQuotePage::CQuotePage(std::span<const std::string_view> lines)
{
    Build(lines, m_text, m_starts);
}

std::string_view CQuotePage::GetLine(std::size_t i) const
{
    if (i >= GetLineCount())
        return {};
    return std::string_view(m_text).substr(m_starts[i], m_starts[i + 1] - 1 - m_starts[i]);
}

std::size_t CQuotePage::LineOfOffset(std::size_t offset) const
{
    return static_cast<std::size_t>(std::upper_bound(m_starts.begin(), m_starts.end(), offset) -
                                    m_starts.begin()) -
           1;
}

std::size_t CQuotePage::Search(std::size_t from, std::size_t limit, std::string_view text,
                               bool bMatchCase) const
{
    std::string lowered;
    if (!bMatchCase) {
        // ASCII lower-casing keeps the length, so an offset found in one copy holds in the other,
        // and differing sizes mean that the copy is not made yet.
        if (m_lower.size() != m_text.size()) {
            m_lower = m_text;
            MakeLowerAscii(m_lower);
        }
        lowered.assign(text);
        MakeLowerAscii(lowered);
        text = lowered;
    }
    const std::string& hay = bMatchCase ? m_text : m_lower;
    while (from < limit && limit - from >= text.size()) {
        const void* hit = memmem(hay.data() + from, limit - from, text.data(), text.size());
        if (hit == nullptr)
            return kNpos;
        const std::size_t offset =
            static_cast<std::size_t>(static_cast<const char*>(hit) - hay.data());
        const std::size_t line = LineOfOffset(offset);
        // A text holding a line break could match across two lines: that is no match.
        if (offset + text.size() < m_starts[line + 1])
            return offset;
        from = offset + 1;
    }
    return kNpos;
}

std::optional<LineMatch> CQuotePage::FindLine(LineRange range, std::string_view text,
                                              bool bMatchCase) const
{
    if (text.empty() || m_starts.empty())
        return std::nullopt;
    const std::size_t start = Clamp(range.start), end = Clamp(range.end);
    if (start >= end)
        return std::nullopt;
    // The limits are compared after clamping, so the default range and an explicit whole page
    // share an entry. Misses are remembered as well as hits.
    for (const CachedFind& c : m_findCache) {
        if (c.start == start && c.end == end && c.bMatchCase == bMatchCase && c.text == text)
            return c.result;
    }
    std::optional<LineMatch> result;
    const std::size_t hit = Search(m_starts[start], m_starts[end], text, bMatchCase);
    if (hit != kNpos) {
        const std::size_t line = LineOfOffset(hit);
        result = LineMatch{line, hit - m_starts[line] + text.size()};
    }
    if (m_findCache.size() >= kFindCacheSize)
        m_findCache.clear();
    m_findCache.push_back({start, end, bMatchCase, std::string(text), result});
    return result;
}

std::optional<std::size_t> CQuotePage::MoveLines(std::size_t line, int nOffset) const
{
    if (line >= GetLineCount())
        return std::nullopt;
    if (nOffset < 0) {
        // Widened before the negation, because the smallest int has no positive counterpart in
        // int.
        const std::size_t back = static_cast<std::size_t>(-static_cast<long long>(nOffset));
        if (back > line)
            return std::nullopt;
        return line - back;
    }
    const std::size_t forward = static_cast<std::size_t>(nOffset);
    if (forward >= GetLineCount() - line)
        return std::nullopt;
    return line + forward;
}

bool CQuotePage::LineAtOffsetContains(std::size_t start, std::string_view text, int nOffset,
                                      bool bMatchCase) const
{
    if (text.empty())
        return false;
    const std::optional<std::size_t> line = MoveLines(start, nOffset);
    if (!line)
        return false;
    return FindLine({*line, *line + 1}, text, bMatchCase).has_value();
}

}  // namespace tickora
