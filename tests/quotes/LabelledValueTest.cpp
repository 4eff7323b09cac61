// Finding a value by its label: the line searches and the character rules that skip markup.
#include "quotes/LabelledValue.h"

#include "model/TimeUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tickora;

namespace {

// Small pages built from literal lines are run through the line search and the number, text and
// date extractors. An extractor first finds its label within a line range, then reads from just
// behind it or, given a line offset, from the start of another line. The tests preset each output,
// so they can also show that a failed extraction leaves it as it was.
CQuotePage Page(std::vector<std::string> lines)
{
    return CQuotePage(lines);
}

TEST(QuotePageSearch, FindLineHonoursRangeCaseAndLineBounds)
{
    const CQuotePage page = Page({"alpha Price", "beta", "PRICE gamma", "price"});
    EXPECT_EQ(page.FindLine({}, "Price", true)->line, 0u);
    // "alpha " takes six characters and "Price" five, so the match ends at 11.
    EXPECT_EQ(page.FindLine({}, "Price", true)->pos, 11u) << "position just after the match";
    EXPECT_EQ(page.FindLine({1}, "Price", true), std::nullopt)
        << "only different cases after line 0";
    EXPECT_EQ(page.FindLine({1}, "Price", false)->line, 2u);
    EXPECT_EQ(page.FindLine({3, 4}, "price", true)->line, 3u);
    EXPECT_EQ(page.FindLine({0, 3}, "price", true), std::nullopt) << "the range end is exclusive";
    // An empty search text matches nothing, rather than matching at the first position.
    EXPECT_EQ(page.FindLine({}, "", true), std::nullopt);
    // A start behind the last line gives no result; callers need not check the range first.
    EXPECT_EQ(page.FindLine({9}, "beta", true), std::nullopt);
    EXPECT_EQ(page.FindLine({}, "Price\nbeta", true), std::nullopt) << "never across two lines";
    EXPECT_EQ(page.FindLine({}, "a\nb", true), std::nullopt);

    // The third argument is added to the line number: 0 + 2 is the line with "gamma".
    EXPECT_TRUE(page.LineAtOffsetContains(0, "gamma", 2, true));
    EXPECT_TRUE(page.LineAtOffsetContains(2, "alpha", -2, true));
    EXPECT_FALSE(page.LineAtOffsetContains(0, "alpha", -1, true)) << "walk leaves the page";
    EXPECT_FALSE(page.LineAtOffsetContains(3, "price", 1, true));
    EXPECT_FALSE(page.LineAtOffsetContains(0, "", 0, true));
    EXPECT_TRUE(page.LineAtOffsetContains(1, "GAMMA", 1, false));

    const CQuotePage empty;
    EXPECT_EQ(empty.GetLineCount(), 0u);
    EXPECT_EQ(empty.FindLine({}, "x", true), std::nullopt);
}

TEST(LabelledNumber, ScanningRulesDecideWhatCountsAsTheValue)
{
    // The rule is filled by position: negatives allowed, a skip character required, which
    // character, thousands allowed. Members left out keep their defaults, and thousands are on by
    // default, since {false} reads 1,234,567 whole. With a skip character the first number is
    // passed, then that character, and the next number counts: in "4:01PM > <b>45 1/2</b>" the 4
    // is passed, then the '>', and 45 1/2 gives 45.5.
    struct Case {
        const char* line;
        NumberRule rule;
        bool found;
        double value;
        const char* why;
    } cases[] = {
        {"Change -&nbsp;<font color=red>1.25</font>",
         {true},
         true,
         -1.25,
         "sign before entity and font tag"},
        {"Change -&nbsp;<font color=red>1.25</font>",
         {false},
         false,
         0,
         "a '-' ends the scan without negatives"},
        {"Change <sup>-</sup>1.25", {true}, true, -1.25, "sign inside a sup tag"},
        {"Change - <b>1.25</b>", {true}, true, 1.25, "a sign is not looked for behind a bold tag"},
        {"Change .75", {false}, true, 0.75, "a point before the digit is taken in"},
        {"Change <td width=50>7", {false}, true, 7, "digits inside a tag are skipped"},
        {"Change <td 5", {false}, false, 0, "an unclosed tag hides the rest"},
        {"Change 10 x 5", {false, true, 'x'}, true, 5, "skip character after the first number"},
        {"Change 10 x 5", {false}, true, 10, "without a skip character the first number"},
        {"Change 10 5", {false, true, 'x'}, false, 0, "the skip character must be there"},
        {"Change 4:01PM > <b>45 1/2</b>",
         {true, true, '>'},
         true,
         45.5,
         "pass the time, then the '>'"},
        {"Change 1,234,567", {false}, true, 1234567, "thousands"},
        {"Change 1,234,567",
         {false, false, 0, false},
         true,
         1,
         "without thousands a comma ends it"},
        {"Change N/A", {false}, false, 0, "no number"},
        {"Change", {false}, false, 0, "nothing after the label"},
    };
    for (const Case& c : cases) {
        const CQuotePage page = Page({"x", c.line});
        // No row expects -99, so finding it afterwards proves that nothing was written.
        double v = -99;
        EXPECT_EQ(ExtractNumber(page, {}, "Change", 0, &v, c.rule), c.found) << c.why;
        EXPECT_DOUBLE_EQ(v, c.found ? c.value : -99) << c.why << ": untouched unless found";
    }
}

TEST(LabelledNumber, LineOffsetsMoveFromTheLabelToALineStart)
{
    // Each line holds a different number, so the value read tells which line was used.
    const CQuotePage page = Page({"<td>12</td>", "<td>Price 99</td>", "<td>13</td>"});
    double v = 0;
    EXPECT_TRUE(ExtractNumber(page, {}, "Price", 0, &v, {}));
    EXPECT_EQ(v, 99);
    EXPECT_TRUE(ExtractNumber(page, {}, "Price", 1, &v, {}));
    EXPECT_EQ(v, 13);
    EXPECT_TRUE(ExtractNumber(page, {}, "Price", -1, &v, {}));
    EXPECT_EQ(v, 12);
    // The three failing calls that follow share this value, and the check after them shows that
    // none has written to it.
    v = -1;
    EXPECT_FALSE(ExtractNumber(page, {}, "Price", 2, &v, {}));
    EXPECT_FALSE(ExtractNumber(page, {}, "<td>12", -1, &v, {}))
        << "an offset of -1 on the first line";
    EXPECT_FALSE(ExtractNumber(page, {}, "price", 0, &v, {})) << "labels are case-sensitive";
    EXPECT_EQ(v, -1);
    // The offset may leave the search range, not the page.
    EXPECT_TRUE(ExtractNumber(page, {1, 2}, "Price", 1, &v, {}));
    EXPECT_EQ(v, 13);
    int n = 0;
    // The comma is taken as a thousands separator for integers too, giving 1000 and not 1.
    EXPECT_TRUE(ExtractInteger(Page({"Size 1,000 shares"}), {}, "Size", 0, &n, {}));
    EXPECT_EQ(n, 1000);
}

TEST(LabelledText, ReadsTheFirstWordRunTrimmed)
{
    // With fromLineStart the text is read from the start of the label's line, so "Ford Motor Co"
    // is found in front of "Name:". An '&' ends the run, which is why "AT&T" gives "AT".
    struct Case {
        const char* line;
        bool fromLineStart;
        bool found;
        const char* text;
    } cases[] = {
        {"Name:<b>International Business Machines</b>", false, true,
         "International Business Machines"},
        {"Name:&nbsp;&nbsp;Coca-Cola Co.  </td>", false, true, "Coca-Cola Co."},
        {"Name: - 3M Co", false, true, "- 3M Co"},
        {"Name:<b></b>", false, false, ""},
        {"<h2>Ford Motor Co</h2> Name:", true, true, "Ford Motor Co"},
        {"AT&T Name:", true, true, "AT"},
    };
    for (const Case& c : cases) {
        std::string v = "unchanged";
        EXPECT_EQ(ExtractText(Page({c.line}), {}, "Name:", 0, &v, c.fromLineStart), c.found)
            << c.line;
        EXPECT_EQ(v, c.found ? c.text : "unchanged") << c.line;
    }
}

TEST(LabelledDateTime, TimesDatesAndTheDayFirstRule)
{
    // dayFirst decides between two valid readings: 10/03/98 is 10 March with it and 3 October
    // without it.
    struct Case {
        const char* line;
        bool dayFirst;
        bool found;
        const char* expected;  // local time after mktime
    } cases[] = {
        {"T: 12/17/97 4:05p", false, true, "1997-12-17 16:05"},
        {"T: 4:01PM", false, true, "1998-03-10 16:01"},  // today's date kept
        {"T: 10/03/98 16:35", true, true, "1998-03-10 16:35"},
        {"T: 10/03/98 16:35", false, true, "1998-10-03 16:35"},
        {"T: 17-12-97", true, true, "1997-12-17 14:30"},  // date only: the time stays
        {"T: Mar 9 close", false, true, "1998-03-09 14:30"},
        {"T: 12/17", false, false, ""},  // a date without a time is not a trade time
        {"T: none", false, false, ""},
    };
    // This moment supplies whatever a line leaves out: "4:01PM" keeps 10 March, "17-12-97" keeps
    // 14:30, and "Mar 9" takes the year 1998.
    const Time64 now = MakeLocalDateTime(1998, 3, 10, 14, 30);
    for (const Case& c : cases) {
        std::tm tm = LocalTm(now);
        // The extractor works on tm in place, so the failure check needs a copy from before the
        // call.
        const std::tm before = tm;
        const bool found = ExtractDateTime(Page({c.line}), {}, "T:", 0, &tm, c.dayFirst);
        EXPECT_EQ(found, c.found) << c.line;
        if (found)
            EXPECT_EQ(FormatLocalTime(MakeLocalTime(tm), "%Y-%m-%d %H:%M"), c.expected) << c.line;
        else
            EXPECT_EQ(MakeLocalTime(tm), MakeLocalTime(before)) << c.line << ": untouched";
    }
}

}  // namespace
