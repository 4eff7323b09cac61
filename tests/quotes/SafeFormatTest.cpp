// Formats from service descriptions and the Server Parameters file are filled without printf.
#include "quotes/SafeFormat.h"

#include <gtest/gtest.h>

using namespace tickora;

namespace {

// The arguments are consumed from left to right. A plain %s, %d or %c uses one up even when its
// type does not fit, so "%d=%s" with "A" and "B" gives "%d=B". Sequences that are not filled, such
// as %n or %5s, are copied and use none, so in "%5s|%s" the "A" goes to the second one.
TEST(SafeFormat, FillsOnlyItsConversionsAndNeverReadsPastTheArguments)
{
    struct Case {
        std::string result;
        const char* expected;
        const char* why;
    } cases[] = {
        {SafeFormat("SYMBOLS=%s&detailed=t", {"IBM"}), "SYMBOLS=IBM&detailed=t", "one text"},
        {SafeFormat("quote%d=%s", {3, "MSFT"}), "quote3=MSFT", "batch entry"},
        {SafeFormat("TYPE=%c", {'I'}), "TYPE=I", "type letter"},
        {SafeFormat("TYPE=%c", {'\0'}), "TYPE=", "a NUL letter adds nothing"},
        {SafeFormat("sectype=%d&", {'A'}), "sectype=65&", "%d of a character is its code"},
        {SafeFormat("%c", {66}), "B", "%c of a number is its low byte"},
        {SafeFormat("%s%s%s", {"A"}), "A%s%s", "missing arguments leave the conversion"},
        {SafeFormat("%n%s", {"A"}), "%nA", "%n is not filled and takes no argument"},
        {SafeFormat("%5s|%s", {"A"}), "%5s|A", "widths are not ours"},
        {SafeFormat("%s", {7}), "%s", "a number for %s is used up, the text kept"},
        {SafeFormat("%d=%s", {"A", "B"}), "%d=B", "a text for %d is used up"},
        {SafeFormat("100%%", {}), "100%", "%% is one percent sign"},
        {SafeFormat("%%s", {"A"}), "%s", "%% before s is not a conversion"},
        {SafeFormat("50%", {"A"}), "50%", "a trailing percent sign stays"},
        {SafeFormat("a%2Fb=%s", {"X"}), "a%2Fb=X", "URL escapes stay as they are"},
        {SafeFormat("", {"A"}), "", "empty format"},
    };
    // The comparison includes the length: a NUL appended for %c would make the result six bytes
    // long and fail against "TYPE=".
    for (const Case& c : cases)
        EXPECT_EQ(c.result, std::string(c.expected)) << c.why;
    // Texts are bytes: an embedded NUL in an argument is copied, not a terminator.
    EXPECT_EQ(SafeFormat("%s", {std::string("\0x", 2)}), std::string("\0x", 2));
}

}  // namespace
