// The shared HTTP text rules: form encoding, the two line cutters (they differ and both are
// relied on), header searches that must never look into a page body, and answer framing.
#include "quotes/UpdateHttpText.h"

#include <gtest/gtest.h>

using namespace tickora;

namespace {

using Lines = std::vector<std::string>;

TEST(UrlEncode, EncodesByteByByte)
{
    // Here '&', '=' and '?' survive because whole queries pass through, unlike EncodeQueryValue,
    // which encodes them. The byte E9 must be handled as unsigned: where char is signed it would
    // be negative and could print as more than two hex digits. White space of any kind becomes
    // '+', but the control byte 01 becomes "%01".
    struct Case {
        std::string in, out, why;
    } cases[] = {
        {"A&B", "A&B", "query structure survives"},
        {"A/B", "A%2FB", "slash is encoded"},
        {"A B", "A+B", "blank becomes plus"},
        {"A&B Co.", "A&B+Co.", "dot kept"},
        {"\xE9", "%E9", "high byte as unsigned, upper-case hex"},
        {std::string("\x01", 1), "%01", "control byte keeps two digits"},
        {"a\tb\rc\nd\ve\ff", "a+b+c+d+e+f", "every white space byte"},
        {"x=1&y=2?z-3.", "x=1&y=2?z-3.", "the kept punctuation"},
        {"%", "%25", "percent itself"},
        {"", "", "empty"},
    };
    for (const auto& c : cases) {
        // UrlEncode changes its argument in place, so it works on a copy and the table entry stays
        // intact.
        std::string s = c.in;
        UrlEncode(s);
        EXPECT_EQ(s, c.out) << c.why;
    }
}

TEST(SplitQuoteResponseLines, EveryBreakKindIsOneBreak)
{
    // CR LF counts as one break but LF CR as two, so "a\n\r b" has an empty line in the middle. A
    // break at the very end adds no empty piece. With cells set, a line is also cut after a
    // closing cell tag that is followed by an opening one, and a blank between the two stays with
    // the second piece.
    struct Case {
        std::string in;
        bool cells;
        Lines out;
        std::string why;
    } cases[] = {
        {"HTTP/1.0 200 OK\r\n\r\nX\rY\nZ",
         false,
         {"HTTP/1.0 200 OK", "", "X", "Y", "Z"},
         "CR LF, lone CR, lone LF and a last piece without end"},
        {"a\n\r b", false, {"a", "", " b"}, "LF then CR are two breaks"},
        {"a\r\n", false, {"a"}, "no empty piece after the final break"},
        {"", false, {}, "nothing received"},
        {"<TD>1</TD><TD>2</TD>", true, {"<TD>1</TD>", "<TD>2</TD>"}, "two cells, two lines"},
        {"<td>1</td> <td>2</td>", true, {"<td>1</td>", " <td>2</td>"}, "blank between cells"},
        {"a</td><td>b</TD><TD>c",
         true,
         {"a</td><td>b</TD>", "<TD>c"},
         "upper case pattern is tried first, from the start of the rest"},
        {"\r\nx", true, {"", "x"}, "an empty line survives cell cutting"},
    };
    // In the mixed-case row the search for "</TD><TD>" runs before the lower-case one and finds
    // the later pair, so the cut falls after "b</TD>" and the earlier "</td><td>" remains inside
    // the first piece.
    for (const auto& c : cases)
        EXPECT_EQ(SplitQuoteResponseLines(c.in, c.cells), c.out) << c.why;
}

TEST(SplitHttpResponseLines, GeneralClientRules)
{
    // This cutter differs from SplitQuoteResponseLines: LF LF is a single line end, so "a\n\nb"
    // has no empty line, while "a\r\rb" has one. With keep set, cutting stops at the empty line
    // and the body offset is reported: "H: 1" is 4 bytes and two CR LF pairs add 4, which gives 8.
    // Without an empty line the offset is npos.
    struct Case {
        std::string in;
        bool keep;
        Lines out;
        std::size_t body;
        std::string why;
    } cases[] = {
        {"a\r\nb", false, {"a", "b"}, std::string::npos, "last line without end is kept"},
        {"a\n\nb", false, {"a", "b"}, std::string::npos, "LF LF is one line end"},
        {"a\r\rb", false, {"a", "", "b"}, std::string::npos, "CR CR is two"},
        {"H: 1\r\n\r\nbody\r\nmore", true, {"H: 1", ""}, 8, "body starts after the empty line"},
        {"H: 1\n\nbody",
         true,
         {"H: 1", "body"},
         std::string::npos,
         "bare LF: no empty line, no body"},
    };
    for (const auto& c : cases) {
        // Starting from 0 shows that the function really writes npos when there is no body; an
        // untouched variable would fail the check.
        std::size_t body = 0;
        EXPECT_EQ(SplitHttpResponseLines(c.in, c.keep, &body), c.out) << c.why;
        EXPECT_EQ(body, c.body) << c.why;
    }
}

TEST(HeaderSearch, NeverLooksIntoTheBody)
{
    // The lines after the empty line look like headers but belong to the page. A search that ran
    // on would return the fake cookie and take the page's Server line for the real one.
    const std::string answer =
        "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 40\r\n\r\n"
        "Set-Cookie: fake=1\r\nServer: InterLock\r\n";
    EXPECT_FALSE(FindHeaderValue(answer, "Set-Cookie"));
    EXPECT_FALSE(FindHeaderValue(answer, "Server"));
    EXPECT_EQ(FindHeaderValue(answer, "content-type").value_or(""), "text/html");
    // Three lines are the status line and two headers; the closing empty line is not among them.
    // ASSERT stops the test before the index below could reach into an empty list.
    ASSERT_EQ(HeaderLines(answer).size(), 3u);
    EXPECT_EQ(HeaderLines(answer)[0], "HTTP/1.0 200 OK");
}

TEST(HeaderSearch, ByNameOrByTheLinesBeginning)
{
    // Content-Type-Options stands first on purpose. A prefix search for "Content-Type" stops there
    // and yields "none"; adding the colon, or matching the whole name, reaches the real
    // Content-Type line.
    const std::string answer =
        "HTTP/1.0 401 Unauthorized\r\nContent-Type-Options: none\r\nContent-Type:  text/html \r\n"
        "WWW-Authenticate: Basic realm=x\r\nX-Flag\r\n\r\nLocation: /body\r\n";
    // An empty value and no value are different results: "X-Flag" is found but has no colon, so it
    // gives "", whereas "Location" occurs only in the body and gives nothing.
    struct Case {
        std::string name;
        HeaderMatch match;
        std::optional<std::string> value;
        const char* why;
    } cases[] = {
        {"content-type", HeaderMatch::kName, "text/html", "the whole name, any case, trimmed"},
        {"Content-Type", HeaderMatch::kPrefix, "none", "the first line that begins so"},
        {"Content-Type:", HeaderMatch::kPrefix, "text/html", "a name with its colon"},
        {"www-authenticate", HeaderMatch::kPrefix, "Basic realm=x", "challenge"},
        {"X-Flag", HeaderMatch::kPrefix, "", "a line without a colon has no value"},
        {"Location", HeaderMatch::kPrefix, std::nullopt, "never from the body"},
        {"Content", HeaderMatch::kName, std::nullopt, "a part of a name is no name"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindHeaderValue(answer, c.name, c.match), c.value) << c.why;
}

TEST(ResponseFraming, ContentLengthEndsTheAnswer)
{
    // True needs both a finished header and at least the announced number of body bytes: "abc"
    // satisfies 3 but not 4. False means the reader has to go on until the connection closes, as
    // it also must for a length like "3x". Bare LF LF ends the header here, although
    // SplitHttpResponseLines sees no empty line in it.
    struct Case {
        std::string in;
        bool complete;
        std::string why;
    } cases[] = {
        {"HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabc", true, "exact body"},
        {"HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nabc", false, "one byte short"},
        {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", true, "empty body"},
        {"HTTP/1.0 200 OK\r\n\r\nabc", false, "no length: only the close ends it"},
        {"HTTP/1.0 200 OK\r\nContent-Length: 3\r\n", false, "header not complete"},
        {"HTTP/1.0 200 OK\r\nContent-Length: 3x\r\n\r\nabc", false,
         "malformed length is no length"},
        {"HTTP/1.0 200 OK\nContent-Length: 2\n\nab", true, "LF-only header"},
        {"HTTP/1.0 200 OK\r\n\r\nContent-Length: 1\r\n\r\nabc", false,
         "length in the body is not a header"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResponseCompleteByLength(c.in), c.complete) << c.why;
}

TEST(FormatReceivedSize, BytesThenKilobytes)
{
    EXPECT_EQ(FormatReceivedSize(0), "0 bytes");
    // 1023 is the last size shown in bytes; from 1024 on the size is divided by 1024 and given one
    // decimal, so 1536 reads "1.5K".
    EXPECT_EQ(FormatReceivedSize(1023), "1023 bytes");
    EXPECT_EQ(FormatReceivedSize(1024), "1.0K");
    EXPECT_EQ(FormatReceivedSize(1536), "1.5K");
    // 1280 / 1024 is exactly 1.25 in binary, a true tie, so the result depends on the rounding
    // rule and not on a representation error.
    EXPECT_EQ(FormatReceivedSize(1280), "1.2K");  // 1.25 rounds to even, as printf does
}

}  // namespace
