// HTTP text helpers shared by both clients; see the header for the rules each one keeps.
#include "quotes/UpdateHttpText.h"

#include "model/CharClass.h"

#include <charconv>
#include <cstdio>

namespace tickora {

namespace {

// Cuts one line after every table-cell end, in the pattern order the services' pages need.
void AppendCellPieces(std::string_view line, std::vector<std::string>& out)
{
    // The first pattern found anywhere in the line wins, even if a later one occurs further left,
    // so a line mixing upper and lower case can yield a piece that still holds a cell boundary.
    static constexpr std::string_view kCellEnds[] = {"/TD><TD", "/td><td", "/TD> <TD", "/td> <td"};
    for (;;) {
        std::size_t at = std::string_view::npos;
        for (std::string_view pattern : kCellEnds) {
            at = line.find(pattern);
            if (at != std::string_view::npos)
                break;
        }
        if (at == std::string_view::npos)
            break;
        // The four characters kept are the "/TD>" part, so "<TD>1</TD><TD>2</TD>" becomes
        // "<TD>1</TD>" and "<TD>2</TD>". Each pass removes at least those four, which guarantees
        // that the loop ends.
        out.emplace_back(line.substr(0, at + 4));
        line.remove_prefix(at + 4);
    }
    // The rest goes out even when empty. An empty input line therefore stays one empty entry,
    // which the response handling needs to see where the header ends.
    out.emplace_back(line);
}

}  // namespace

void UrlEncode(std::string& text)
{
    text = UrlEncoded(text);
}

namespace {

// Encoding is not repeatable: '%' and '+' are not in the kept set, so a blank becomes "+" on the
// first pass and "%2B" on a second. Callers must encode a text exactly once.
std::string FormEncoded(std::string_view text, bool bKeepQuerySigns)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // The nibble lookups below need an unsigned byte: a negative char would index outside
        // kHex. Byte 0xE9 gives "%E9".
        const auto c = static_cast<unsigned char>(ch);
        const bool querySign = c == '=' || c == '?' || c == '&';
        if (IsAsciiSpace(ch)) {
            out += '+';
        } else if (IsAsciiAlnum(ch) || c == '.' || c == '-' || (querySign && bKeepQuerySigns)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace

std::string UrlEncoded(std::string_view text)
{
    return FormEncoded(text, true);
}
std::string UrlEncodedValue(std::string_view text)
{
    return FormEncoded(text, false);
}

// Both "a\r\n\r\nb" and "a\n\nb" give "a", "" and "b", because only an LF directly after a CR is
// taken as part of the same line end.
std::vector<std::string> SplitQuoteResponseLines(std::string_view data, bool splitCells)
{
    std::vector<std::string> lines;
    auto emit = [&](std::string_view line) {
        if (splitCells)
            AppendCellPieces(line, lines);
        else
            lines.emplace_back(line);
    };
    std::size_t start = 0;
    while (start < data.size()) {
        const std::size_t end = data.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            break;
        emit(data.substr(start, end - start));
        start = end + 1;
        if (data[end] == '\r' && start < data.size() && data[start] == '\n')
            ++start;
    }
    // Text that ends with a line end leaves nothing here, so no extra empty line is added for it.
    if (start < data.size())
        emit(data.substr(start));
    return lines;
}

std::vector<std::string> SplitHttpResponseLines(std::string_view data, bool keepBody,
                                                std::size_t* bodyOffset)
{
    std::vector<std::string> lines;
    if (bodyOffset)
        *bodyOffset = std::string_view::npos;
    std::size_t start = 0;
    while (start < data.size()) {
        const std::size_t end = data.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            break;
        lines.emplace_back(data.substr(start, end - start));
        start = end + 1;
        // This skips an LF after either kind of line end, so "a\n\nb" gives just "a" and "b",
        // while "a\r\n\r\nb" still shows the empty line between them.
        if (start < data.size() && data[start] == '\n')
            ++start;
        // The body is not copied into the result; the caller takes it from the same data at
        // *bodyOffset. The offset is set after the whole line end was skipped, so it points at the
        // first body byte.
        if (keepBody && lines.back().empty()) {
            if (bodyOffset)
                *bodyOffset = start;
            return lines;
        }
    }
    if (start < data.size())
        lines.emplace_back(data.substr(start));
    return lines;
}

std::size_t FindHeaderEnd(std::string_view data)
{
    // The first empty line: a line end directly followed by another (CR LF, LF or CR alone).
    std::size_t pos = 0;
    while (pos < data.size()) {
        const std::size_t end = data.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            return std::string_view::npos;
        std::size_t next = end + 1;
        if (data[end] == '\r') {
            if (next >= data.size())
                return std::string_view::npos;  // LF may still come
            if (data[next] == '\n')
                ++next;
        }
        // A line end found right where the line starts means the line is empty. For "A: 1\r\n\r\n"
        // the second round starts at 6, finds its end at 6 and returns 8, the offset of the first
        // body byte.
        if (end == pos)
            return next;
        pos = next;
    }
    return std::string_view::npos;
}

// The views point into the caller's buffer and hold only as long as it stays alive and unchanged.
// Empty lines are dropped, and the status line is returned along with the fields.
std::vector<std::string_view> HeaderLines(std::string_view data)
{
    const std::size_t end = FindHeaderEnd(data);
    if (end != std::string_view::npos)
        data = data.substr(0, end);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t stop = data.find_first_of("\r\n", start);
        if (stop == std::string_view::npos)
            stop = data.size();
        if (stop > start)
            lines.push_back(data.substr(start, stop - start));
        start = stop + 1;
        if (stop < data.size() && data[stop] == '\r' && start < data.size() && data[start] == '\n')
            ++start;
    }
    return lines;
}

std::optional<std::string> FindHeaderValue(std::string_view data, std::string_view name,
                                           HeaderMatch match)
{
    for (std::string_view line : HeaderLines(data)) {
        const std::size_t colon = line.find(':');
        // A prefix match needs no colon and also accepts longer field names that begin the same
        // way. A name match compares the whole trimmed text before the colon, so name must then be
        // passed without one.
        const bool matches = match == HeaderMatch::kPrefix
                                 ? StartsWithNoCaseAscii(line, name)
                                 : colon != std::string_view::npos &&
                                       EqualsNoCaseAscii(TrimAscii(line.substr(0, colon)), name);
        if (!matches)
            continue;
        // A matching line without a colon gives an empty string, which tells it apart from the
        // nullopt of no match at all.
        if (colon == std::string_view::npos)
            return std::string();
        return std::string(TrimAscii(line.substr(colon + 1)));
    }
    return std::nullopt;
}

std::optional<std::size_t> ContentLength(std::string_view data)
{
    // While the header is still arriving, its last line may be cut in the middle of the number:
    // "Content-Length: 1234" could be read as 12. No length is given until the empty line is
    // there.
    if (FindHeaderEnd(data) == std::string_view::npos)
        return std::nullopt;
    const auto value = FindHeaderValue(data, "Content-Length");
    if (!value || value->empty())
        return std::nullopt;
    std::size_t length = 0;
    const char* first = value->data();
    const char* last = first + value->size();
    const auto [ptr, ec] = std::from_chars(first, last, length);
    // The number must fill the whole value, so "12 bytes", "-1" and a value too large for size_t
    // all count as no length.
    if (ec != std::errc() || ptr != last)
        return std::nullopt;
    return length;
}

bool ResponseCompleteByLength(std::string_view data)
{
    const std::size_t headerEnd = FindHeaderEnd(data);
    if (headerEnd == std::string_view::npos)
        return false;
    const auto length = ContentLength(data);
    // headerEnd never exceeds data.size(), so the unsigned subtraction cannot wrap. Surplus bytes
    // also count as complete, and a length of 0 is complete as soon as the header ends.
    return length && data.size() - headerEnd >= *length;
}

std::string FormatReceivedSize(long long bytes)
{
    char text[64];
    if (bytes <= 1023) {
        std::snprintf(text, sizeof text, "%lld bytes", bytes);
        return text;
    }
    // to_chars rounds like printf but never takes the process locale's decimal comma.
    const auto result =
        std::to_chars(text, text + sizeof text - 2, static_cast<double>(bytes) / 1024.0,
                      std::chars_format::fixed, 1);
    *result.ptr = 'K';
    // Two bytes were held back from to_chars, so the 'K' always has room. No terminator is
    // written, hence the string is built from the two pointers; 1536 bytes gives "1.5K".
    return std::string(text, result.ptr + 1);
}

std::string AsciiLower(std::string_view text)
{
    std::string out(text);
    MakeLowerAscii(out);
    return out;
}

bool ContainsNoCase(std::string_view text, std::string_view needle)
{
    if (needle.size() > text.size())
        return false;
    // An empty needle is found in every text, including an empty one.
    return AsciiLower(text).find(AsciiLower(needle)) != std::string::npos;
}

}  // namespace tickora
