// History file names come from symbols and documents: they are sanitised to a plain name
// before anything on disk is touched, and a rename never loses or overwrites a file.
#include "model/FileName.h"
#include "model/StockInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace tickora;

namespace fs = std::filesystem;

namespace {

// Covers turning any text into a plain file name, and moving history files on disk when that name
// changes. A table runs through MakeSafeFileName and CStockInfo::SanitizeFileName, which must
// agree. The fixture then gives rename tests a real history folder one level below a scratch root,
// so a name that climbed out would show up beside it. Rename tests compare the returned bool with
// the stored name and, where files matter, with what is on disk.
TEST(FileName, SanitisedToAPlainName)
{
    struct Case {
        std::string in;
        std::string want;
        const char* why;
    };
    // A dot is replaced when the result so far ends in a dot, not when the input does. In "..."
    // the second dot becomes '_', so the third follows '_' and stays, which gives "._.".
    const Case cases[] = {
        {"MSFT.txt", "MSFT.txt", "an ordinary name stays"},
        {"A/B.txt", "A_B.txt", "a separator"},
        {"A\\B*.txt", "A_B_.txt", "backslash and star"},
        {"../../etc/passwd", ".__.__etc_passwd", "no way out of the directory"},
        {"..", "._", "the parent directory"},
        {"...", "._.", "a dot after a replaced one stays"},
        {".", "_", "the directory itself"},
        {".DJI.txt", ".DJI.txt", "a leading dot of an index symbol stays"},
        {std::string("A\0B", 3), "A_B", "NUL"},
        {"A\nB\x7f", "A_B_", "control characters"},
        {"Caf\xe9.txt", "Caf\xe9.txt", "bytes above 0x7F are kept"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeSafeFileName(c.in), c.want) << c.why;
        std::string s = c.in;
        CStockInfo::SanitizeFileName(s);
        EXPECT_EQ(s, c.want) << c.why;
        // The wanted name must pass the check too, so sanitising and checking follow one rule.
        EXPECT_TRUE(IsSafeFileName(c.want)) << c.why;
    }
    EXPECT_FALSE(IsSafeFileName(""));
    EXPECT_FALSE(IsSafeFileName("a/b"));
    EXPECT_EQ(MakeFilePath("/d/", "x/y"), "/d/x_y");
    // An empty name gives an empty path rather than "/d/", so a caller never gets the directory
    // itself as a file.
    EXPECT_EQ(MakeFilePath("/d/", ""), "");
}

class HistoryRename : public ::testing::Test {
protected:
    void SetUp() override
    {
        root =
            fs::temp_directory_path() /
            ("tickora-rename-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted run may have left files under the same name, and a leftover target would make
        // a rename refuse.
        fs::remove_all(root);
        fs::create_directories(root / "hist");
        // The trailing slash is needed because the tests build paths as dir + name.
        dir = (root / "hist").string() + "/";
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    std::string Read(const fs::path& p)
    {
        // A file that can't be opened reads as "", so comparing with non-empty text also proves
        // that the file exists.
        std::ifstream f(p);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    fs::path root;
    std::string dir;
};

TEST_F(HistoryRename, RenamesTheFileThenStoresTheName)
{
    CStockInfo s("MSFT");
    s.m_strEodFile = "MSFT.txt";
    Write(dir + "MSFT.txt", "history");
    EXPECT_TRUE(s.RenameEodFile(dir, "MSQ.txt"));
    EXPECT_EQ(s.m_strEodFile, "MSQ.txt");
    EXPECT_EQ(Read(dir + "MSQ.txt"), "history");
    EXPECT_FALSE(fs::exists(dir + "MSFT.txt"));
}

TEST_F(HistoryRename, MissingSourceIsNoFailure)
{
    CStockInfo s("MSFT");
    s.m_strIntradayFile = "MSFT.txt";
    EXPECT_TRUE(s.RenameIntradayFile(dir, "IBM.txt"));
    EXPECT_EQ(s.m_strIntradayFile, "IBM.txt");
}

TEST_F(HistoryRename, EmptyCurrentNameStoresTheSanitisedName)
{
    CStockInfo s("A/B");
    // No name is stored yet, so there is nothing to move and only the name is set.
    EXPECT_TRUE(s.RenameEodFile(dir, "A/B.txt"));
    EXPECT_EQ(s.m_strEodFile, "A_B.txt");
}

TEST_F(HistoryRename, NeverOverwritesAnotherFile)
{
    CStockInfo s("MSFT");
    s.m_strEodFile = "MSFT.txt";
    Write(dir + "MSFT.txt", "mine");
    Write(dir + "IBM.txt", "theirs");
    EXPECT_FALSE(s.RenameEodFile(dir, "IBM.txt"));
    EXPECT_EQ(s.m_strEodFile, "MSFT.txt") << "the old name is kept";
    EXPECT_EQ(Read(dir + "MSFT.txt"), "mine");
    EXPECT_EQ(Read(dir + "IBM.txt"), "theirs");
}

TEST_F(HistoryRename, HostileNamesStayInsideTheDirectory)
{
    // A document may carry any text as a file name; neither the stored name nor the new
    // one can reach outside the history directory.
    Write(root / "outside.txt", "keep");
    CStockInfo s("X");
    // Set directly, the stored name skips sanitising. The rename must look for ".__outside.txt"
    // inside hist, find nothing, and succeed as for any missing source.
    s.m_strEodFile = "../outside.txt";
    EXPECT_TRUE(s.RenameEodFile(dir, "X.txt"));
    EXPECT_EQ(Read(root / "outside.txt"), "keep");
    EXPECT_FALSE(fs::exists(dir + "X.txt")) << "there was no such file inside";

    Write(dir + "X.txt", "x");
    EXPECT_TRUE(s.RenameEodFile(dir, "../moved.txt"));
    EXPECT_FALSE(fs::exists(root / "moved.txt"));
    EXPECT_EQ(s.m_strEodFile, ".__moved.txt");
    EXPECT_EQ(Read(dir + ".__moved.txt"), "x");
}

TEST_F(HistoryRename, AnEmptyNewNameKeepsTheStoredOne)
{
    // There is nothing to move the file to; forgetting its name would orphan it.
    CStockInfo s("X");
    s.m_strIntradayFile = "X.txt";
    Write(dir + "X.txt", "x");
    EXPECT_FALSE(s.RenameIntradayFile(dir, ""));
    EXPECT_EQ(s.m_strIntradayFile, "X.txt");
    EXPECT_EQ(Read(dir + "X.txt"), "x");
    CStockInfo fresh("Y");
    EXPECT_TRUE(fresh.RenameIntradayFile(dir, "")) << "no name stored, none given";
}

TEST_F(HistoryRename, RenameToTheSameNameKeepsTheFile)
{
    CStockInfo s("X");
    s.m_strEodFile = "X.txt";
    Write(dir + "X.txt", "x");
    // The target exists here, but it is the source itself, so the refusal to overwrite must not
    // apply.
    EXPECT_TRUE(s.RenameEodFile(dir, "X.txt"));
    EXPECT_EQ(Read(dir + "X.txt"), "x");
}

}  // namespace
