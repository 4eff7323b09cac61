// A split with the history adjusted: records before the split day get the new prices, the
// volumes stay, and an array that was not loaded yet is read from its file first.
#include "model/SplitRecord.h"

#include "FileTestSupport.h"

using namespace tickora;

namespace {

class SplitHistory : public filetest::FileTest {};

TEST_F(SplitHistory, RecordsBeforeTheDayAreRescaled)
{
    CStockInfo* s = doc.GetSymbol(doc.AddSymbol("XYZ"));
    s->m_strIntradayFile = "XYZ.txt";
    s->m_strEodFile = "XYZ.txt";
    // Intraday already in memory: the file is not read again.
    for (const auto& [day, price] : {std::pair{2, 40.0}, std::pair{3, 21.0}}) {
        auto r = std::make_unique<CHistoryRecord>();
        r->m_tTime = MakeLocalDateTime(2025, 6, day, 10, 0);
        r->m_dClose = r->m_dOpen = price;
        r->m_dVolume = 100;
        s->m_intraday.push_back(std::move(r));
    }
    filetest::WriteFile(dir / "intraday/XYZ.txt", "06/01/25\t10:00\t999\t1\t1\t1\n");
    // End of day only in its file.
    filetest::WriteFile(dir / "endofday/XYZ.txt", "06/02/25\t16:00\t40\t41\t39\t5000\n"
                                                  "06/03/25\t16:00\t21\t22\t20\t6000\n");

    const CSplitResult r = ApplySplit(doc, *s, {2, 1}, MakeLocalDateTime(2025, 6, 3, 12), true, 7);
    EXPECT_TRUE(r.bHistoryChanged);
    ASSERT_EQ(s->m_intraday.size(), 2u);
    EXPECT_DOUBLE_EQ(s->m_intraday[0]->m_dClose, 20);
    EXPECT_DOUBLE_EQ(s->m_intraday[0]->m_dOpen, 20);
    EXPECT_DOUBLE_EQ(s->m_intraday[0]->m_dVolume, 100) << "volumes are not split";
    EXPECT_DOUBLE_EQ(s->m_intraday[1]->m_dClose, 21) << "the split day itself stays";
    ASSERT_EQ(s->m_endOfDay.size(), 2u);
    EXPECT_DOUBLE_EQ(s->m_endOfDay[0]->m_dClose, 20);
    EXPECT_DOUBLE_EQ(s->m_endOfDay[0]->m_dHigh, 20.5);
    EXPECT_DOUBLE_EQ(s->m_endOfDay[1]->m_dClose, 21);
    EXPECT_EQ(filetest::ReadFile(dir / "endofday/XYZ.txt").substr(0, 8), "06/02/25")
        << "files are written by the caller when its changes are applied";
}

TEST_F(SplitHistory, AMissingFileLeavesItsArrayEmpty)
{
    CStockInfo* s = doc.GetSymbol(doc.AddSymbol("NEW"));
    s->m_strIntradayFile = "NEW.txt";
    s->m_strEodFile = "NEW.txt";
    const CSplitResult r = ApplySplit(doc, *s, {3, 1}, MakeLocalDateTime(2025, 6, 3), true, 7);
    EXPECT_TRUE(s->m_intraday.empty());
    EXPECT_TRUE(s->m_endOfDay.empty());
    EXPECT_NE(r.pTransaction, nullptr) << "the split goes ahead";
}

}  // namespace
