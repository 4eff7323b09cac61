// The four-entry recent-file list: order, duplicates, storage and its menu texts.
#include "shell/RecentFileList.h"

#include <gtest/gtest.h>

using namespace tickora;

// Checks a list of recent files that keeps the newest first, holds each path once and stops at
// four. Its entries go to the store as numbered values and come back through Load, which drops
// unusable ones, and MenuText turns an entry into a numbered menu line.
TEST(RecentFileListTest, NewestFirstWithoutDuplicatesAndAtMostFour)
{
    CRecentFileList list;
    // Adding e pushes out a, the oldest; adding c again moves it to the front, leaving c, e, d, b.
    for (const char* p : {"/a.stk", "/b.stk", "/c.stk", "/d.stk", "/e.stk", "/c.stk"})
        list.Add(p);
    ASSERT_EQ(list.GetSize(), 4);
    EXPECT_EQ(list[0], "/c.stk");
    EXPECT_EQ(list[1], "/e.stk");
    EXPECT_EQ(list[2], "/d.stk");
    EXPECT_EQ(list[3], "/b.stk");

    CMemorySettingsStore store;
    // Only three entries are left to save, so Save has to clear the fourth value itself.
    store.WriteString("File4", "stale", kRecentFileSection);
    list.Remove(3);
    list.Save(store);
    EXPECT_FALSE(store.Contains("File4", kRecentFileSection)) << "a removed entry is not left";

    CRecentFileList back;
    back.Load(store);
    ASSERT_EQ(back.GetSize(), 3);
    EXPECT_EQ(back[0], "/c.stk");
    EXPECT_EQ(back[2], "/d.stk");
}

TEST(RecentFileListTest, LoadSkipsEmptyAndRepeatedValues)
{
    CMemorySettingsStore store;
    store.WriteString("File1", "/x.stk", kRecentFileSection);
    store.WriteString("File2", "", kRecentFileSection);
    store.WriteString("File3", "/x.stk", kRecentFileSection);
    store.WriteInt("File4", 7, kRecentFileSection);  // wrong type: unreadable
    CRecentFileList list;
    list.Load(store);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0], "/x.stk");
}

TEST(RecentFileListTest, MenuText)
{
    CRecentFileList list;
    list.Add("/data/other/R&D.stk");
    list.Add("/home/u/stocks.stk");
    EXPECT_EQ(list.MenuText(0, "/home/u"), "&1 stocks.stk");
    EXPECT_EQ(list.MenuText(0, "/home/u/"), "&1 stocks.stk");
    // A single & marks the access key in a menu, so one in a file name is doubled.
    EXPECT_EQ(list.MenuText(1, "/home/u"), "&2 /data/other/R&&D.stk");
    EXPECT_EQ(list.MenuText(0, "/home"), "&1 /home/u/stocks.stk") << "only the same folder";
    EXPECT_EQ(list.MenuText(5, "/"), "");
}
