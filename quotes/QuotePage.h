// A response cut into lines, as the quote scraper and the response handler search it. The lines
// are kept in one buffer with their start offsets, so a label search is one fast scan of the
// bytes from the start line instead of a call per line; matches never span two lines. A page
// remembers its recent searches, so one page is not to be searched from two threads at once.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tickora {

// A run of lines [start, end); searches stay inside it. The default is the whole page.
struct LineRange {
    std::size_t start = 0;
    std::size_t end = static_cast<std::size_t>(-1);
};

struct LineMatch {
    std::size_t line = 0;
    std::size_t pos = 0;  // index in the line just after the match
};

class CQuotePage {
public:
    CQuotePage() = default;
    explicit CQuotePage(std::span<const std::string> lines);
    explicit CQuotePage(std::span<const std::string_view> lines);

    std::size_t GetLineCount() const { return m_starts.empty() ? 0 : m_starts.size() - 1; }
    std::string_view GetLine(std::size_t i) const;

    // The first line in the range that contains text, and the position after it. With
    // bMatchCase false both sides are compared lower-cased (ASCII). Empty text finds nothing.
    std::optional<LineMatch> FindLine(LineRange range, std::string_view text,
                                      bool bMatchCase) const;
    // Whether the line nOffset lines from start (back for negative) contains text; false for
    // empty text and when the walk leaves the page.
    bool LineAtOffsetContains(std::size_t start, std::string_view text, int nOffset,
                              bool bMatchCase) const;
    // The line nOffset lines from line; nullopt outside the page.
    std::optional<std::size_t> MoveLines(std::size_t line, int nOffset) const;

    // Every line in the range holding text, in order (the batch key scan).
    template <class F>
    void ForEachMatch(LineRange range, std::string_view text, F&& onMatch) const;

private:
    // Offset in the buffer of the first match at or after from and before limit that lies
    // inside one line; npos when none.
    std::size_t Search(std::size_t from, std::size_t limit, std::string_view text,
                       bool bMatchCase) const;
    std::size_t LineOfOffset(std::size_t offset) const;
    std::size_t Clamp(std::size_t line) const
    {
        return line < GetLineCount() ? line : GetLineCount();
    }

    // Pages ask for the same label from the same place many times (a price and the last trade
    // time share one label): the last answers are kept, the page being immutable.
    struct CachedFind {
        std::size_t start, end;
        bool bMatchCase;
        std::string text;
        std::optional<LineMatch> result;
    };
    static constexpr std::size_t kFindCacheSize = 48;

    std::string m_text;                 // every line followed by '\n'
    std::vector<std::size_t> m_starts;  // line i is [m_starts[i], m_starts[i + 1] - 1)
    mutable std::string m_lower;        // m_text lower-cased, made on the first caseless search
    mutable std::vector<CachedFind> m_findCache;
};

template <class F>
void CQuotePage::ForEachMatch(LineRange range, std::string_view text, F&& onMatch) const
{
    if (text.empty())
        return;
    const std::size_t end = Clamp(range.end);
    std::size_t from = m_starts.empty() ? 0 : m_starts[Clamp(range.start)];
    const std::size_t limit = m_starts.empty() ? 0 : m_starts[end];
    while (from < limit) {
        const std::size_t hit = Search(from, limit, text, true);
        if (hit == static_cast<std::size_t>(-1))
            return;
        const std::size_t line = LineOfOffset(hit);
        onMatch(line, hit - m_starts[line] + text.size());
        from = hit + 1;
    }
}

}  // namespace tickora
