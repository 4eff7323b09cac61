// The document's look-ups of its symbol list: a record's position and the first position of a
// text, through growth, clearing and reuse, with texts shared by several records.
#include "model/SymbolIndex.h"
#include "model/StockInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace tickora;

namespace {

// 3,000 records (many times the least table, so it grows several times) whose texts repeat
// every 1,000: the first of each text is found, never a later one.
class SymbolIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3000; ++i)
            records.push_back(std::make_unique<CStockInfo>("S" + std::to_string(i % 1000)));
    }
    void AddAll(CSymbolIndex& index) const
    {
        for (int i = 0; i < static_cast<int>(records.size()); ++i)
            ASSERT_TRUE(index.Add(records[i].get(), records[i]->m_strSymbol, i)) << i;
    }
    void ExpectAllFound(const CSymbolIndex& index) const
    {
        ASSERT_EQ(index.GetCount(), records.size());
        for (int i = 0; i < static_cast<int>(records.size()); ++i) {
            EXPECT_EQ(index.GetPosition(records[i].get()), i);
            EXPECT_EQ(index.GetFirstPosition(records[i]->m_strSymbol), i % 1000);
        }
    }
    std::vector<std::unique_ptr<CStockInfo>> records;
};

TEST_F(SymbolIndexTest, FindsEveryRecordAndTheFirstOfEachText)
{
    CSymbolIndex index;
    EXPECT_EQ(index.GetPosition(records[0].get()), -1);  // no table yet
    EXPECT_EQ(index.GetFirstPosition("S0"), -1);
    AddAll(index);
    ExpectAllFound(index);
    EXPECT_EQ(index.GetFirstPosition("S1000"), -1);
    EXPECT_EQ(index.GetFirstPosition(""), -1);
    EXPECT_EQ(index.GetPosition(nullptr), -1);
    CStockInfo other("S5");
    EXPECT_EQ(index.GetPosition(&other), -1);

    // A record indexed twice keeps its first position and adds nothing.
    EXPECT_FALSE(index.Add(records[7].get(), "NEW", 9999));
    EXPECT_FALSE(index.Add(nullptr, "NEW", 9999));
    EXPECT_EQ(index.GetPosition(records[7].get()), 7);
    EXPECT_EQ(index.GetFirstPosition("NEW"), -1);
    EXPECT_EQ(index.GetCount(), records.size());
}

// The text counts as it was when the record was added, until the index is rebuilt.
TEST_F(SymbolIndexTest, KeepsTheTextAsItWasAdded)
{
    CSymbolIndex index;
    AddAll(index);
    records[3]->m_strSymbol = "RENAMED";
    EXPECT_EQ(index.GetFirstPosition("S3"), 3);
    EXPECT_EQ(index.GetFirstPosition("RENAMED"), -1);
}

TEST_F(SymbolIndexTest, ClearedReservedAndMovedIndexesWorkAgain)
{
    CSymbolIndex index;
    index.Reserve(records.size());
    AddAll(index);
    index.Clear();
    EXPECT_EQ(index.GetCount(), 0u);
    EXPECT_EQ(index.GetPosition(records[0].get()), -1);
    EXPECT_EQ(index.GetFirstPosition("S0"), -1);
    AddAll(index);
    ExpectAllFound(index);

    CSymbolIndex other;
    std::swap(index, other);
    ExpectAllFound(other);
    EXPECT_EQ(index.GetPosition(records[0].get()), -1);
    AddAll(index);
    ExpectAllFound(index);
}

}  // namespace
