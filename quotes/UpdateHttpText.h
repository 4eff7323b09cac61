// Text work on HTTP requests and answers shared by the quote client and the general HTTP client:
// the form encoder, the two line cutters (they differ on purpose: quote-service pages were read
// with the first, the dialogs' pages with the second), and searches confined to the header.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tickora {

// Largest answer either client keeps; a server that sends more gets the request failed.
inline constexpr std::size_t kMaxResponseBytes = 4u * 1024u * 1024u;

// Form encoding: white space -> '+', letters, digits and ".-=?&" kept, every other byte as %XX.
// A whole "a=1&b=2" query keeps its structure when encoded at once.
void UrlEncode(std::string& text);
std::string UrlEncoded(std::string_view text);
// The same for one value inside a query: '&', '=' and '?' are encoded too, so a name such as
// "AT&T" stays one value instead of starting a second parameter.
std::string UrlEncodedValue(std::string_view text);

// The quote client's cutter: every CR LF pair, lone CR or lone LF ends a line, so an empty line
// stays an empty string; a last piece without a line end is kept when not empty. With
// splitCells each line is further cut after every table-cell end ("/TD><TD", "/td><td",
// "/TD> <TD", "/td> <td", tried in that order).
std::vector<std::string> SplitQuoteResponseLines(std::string_view data, bool splitCells);

// The general client's cutter: a line ends at the first CR or LF, and the end is two
// characters when the second one is LF (so CR LF, and also LF LF, count as one end). With
// keepBody the cut stops after the first empty line and *bodyOffset receives where the body
// begins (npos when no empty line was found). A last piece without a line end is kept.
std::vector<std::string> SplitHttpResponseLines(std::string_view data, bool keepBody,
                                                std::size_t* bodyOffset);

// Where the header ends (just after the empty line, CR LF CR LF or LF LF), npos while the
// empty line has not arrived.
std::size_t FindHeaderEnd(std::string_view data);

// Header lines of a raw answer: everything before the empty line (the whole text when the
// header has not ended), cut like the quote client cuts.
std::vector<std::string_view> HeaderLines(std::string_view data);

// How a header line is matched: by its whole name before the ':', or (the general client's
// rule) by its beginning, so "Content-Length" and "Content-Length:" find the same line.
enum class HeaderMatch {
    kName,
    kPrefix
};

// The value of the first header line that matches (case-insensitive): the text after its first
// ':', white space trimmed; nullopt when no header line matches. Never looks into the body.
std::optional<std::string> FindHeaderValue(std::string_view data, std::string_view name,
                                           HeaderMatch match = HeaderMatch::kName);

// Content-Length of a complete header, nullopt when absent or not a plain decimal number.
std::optional<std::size_t> ContentLength(std::string_view data);

// True once an answer is complete by its own framing: the header has ended, it names a
// Content-Length and that many body bytes have arrived. Without a length only the close ends it.
bool ResponseCompleteByLength(std::string_view data);

// "%d bytes" up to 1,023 bytes, else "%.1lfK" of bytes / 1024 (C locale).
std::string FormatReceivedSize(long long bytes);

// Lower-cases ASCII letters only (bytes at or above 0x80 are left alone).
std::string AsciiLower(std::string_view text);
bool ContainsNoCase(std::string_view text, std::string_view needle);

}  // namespace tickora
