// Tips come one at a time from a remembered position, skip comments and blank-led lines, wrap
// at the end of the file, and a file without any tip ends the search.
#include "model/TipsFile.h"

#include <gtest/gtest.h>

using namespace tickora;

TEST(TipsFile, TipsInTurnWithCommentsSkippedAndWrapping)
{
    const std::string text =
        "; comment\nFirst tip.\n\n  indented note\nSecond tip.\r\n\tx\nThird tip.";
    std::size_t pos = 0;
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        const auto tip = ReadNextTip(text, pos);
        ASSERT_TRUE(tip);
        seen.push_back(tip->tip);
        pos = tip->nextPos;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"First tip.\n", "Second tip.\r\n", "Third tip.",
                                              "First tip.\n", "Second tip.\r\n"}));
}

TEST(TipsFile, PositionsAndFilesWithoutTips)
{
    const std::string text = "A\nB\n";
    EXPECT_EQ(ReadNextTip(text, 2)->tip, "B\n") << "a remembered position continues there";
    EXPECT_EQ(ReadNextTip(text, 4)->tip, "A\n") << "at the end, from the start";
    EXPECT_EQ(ReadNextTip(text, 999)->tip, "A\n") << "a position past the end (the file shrank)";
    for (const char* none : {"", "; only\n;comments\n", "\n\n  \n", " x"})
        EXPECT_FALSE(ReadNextTip(none, 0)) << "no tip in '" << none << "'";
    EXPECT_FALSE(ReadNextTip("; c\n  d\n", 3));
    const std::string longLine = std::string(1500, 'x') + "\n";
    const auto piece = ReadNextTip(longLine, 0);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->tip.size(), kTipLineChars) << "read as the fixed buffer reads it";
    EXPECT_EQ(ReadNextTip(longLine, piece->nextPos)->tip.size(), 502u);
}
