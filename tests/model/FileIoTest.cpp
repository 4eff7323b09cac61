// The whole-file helpers: the atomic replace through symbolic links, and what a killed save
// leaves behind.
#include "model/FileIo.h"
#include "tests/model/FileTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tickora;
using namespace filetest;

namespace fs = std::filesystem;

namespace {

// Runs WriteFileAtomic against real files in a temporary folder and looks at what is left on disk:
// links, leftovers of other saves, and the file after its writer is killed. A save goes through a
// hidden temporary beside the document, which its writer keeps locked, and a later save clears
// away those nobody holds. Temporaries() lists what matches that naming, so the last test can show
// that none remain.
std::vector<std::string> Temporaries(const std::string& dir, const std::string& name)
{
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string f = e.path().filename().string();
        // The 8 stands for two dots and six further characters: .doc.stk.Ab12Cd has 15, doc.stk
        // has 7.
        if (f.size() == name.size() + 8 && f.rfind("." + name + ".", 0) == 0)
            found.push_back(f);
    }
    return found;
}

}  // namespace

TEST(FileIo, SavingThroughALinkKeepsTheLinkAndWritesItsTarget)
{
    TempDir dir;
    fs::create_directories(dir / "real");
    WriteFile(dir / "real/target.stk", "old");
    fs::create_symlink("real/target.stk", dir / "doc.stk");   // relative to the link's folder
    fs::create_symlink(dir / "doc.stk", dir / "second.stk");  // a chain of two
    fs::create_symlink("real/new.stk", dir / "dangling.stk");

    struct Case {
        const char* link;
        const char* target;
    };
    const Case cases[] = {
        {"doc.stk", "real/target.stk"},
        {"second.stk", "real/target.stk"},
        {"dangling.stk", "real/new.stk"},  // the target is made
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // The link's name goes into the contents because the first two links share a target;
        // otherwise the second could pass on what the first wrote.
        const std::string contents = std::string("new through ") + c.link;
        std::string error;
        ASSERT_TRUE(WriteFileAtomic(dir / c.link, contents, &error)) << error;
        EXPECT_TRUE(fs::is_symlink(dir / c.link));
        EXPECT_EQ(ReadFile(dir / c.target), contents);
        EXPECT_EQ(ReadFile(dir / c.link), contents);
    }
    EXPECT_EQ(ResolveLinks(dir / "second.stk"), dir / "real/target.stk");
    EXPECT_EQ(ResolveLinks(dir / "plain.stk"), dir / "plain.stk");
}

TEST(FileIo, ASaveRemovesTheTemporariesOfKilledSavesButNotOfRunningOnes)
{
    TempDir dir;
    WriteFile(dir / "doc.stk", "old");
    WriteFile(dir / ".doc.stk.Ab12Cd", "left by a killed save");
    WriteFile(dir / ".doc.stk.Zz99Zz", "being written right now");
    WriteFile(dir / ".other.stk.Ab12Cd", "another file's");
    WriteFile(dir / ".doc.stk.longer1", "not a temporary name");
    // A flock lock belongs to this opening of the file, so the save conflicts with it even inside
    // the same process. It has to be held until the checks are done.
    const int busy = ::open((dir / ".doc.stk.Zz99Zz").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);  // as its writer holds it

    ASSERT_TRUE(WriteFileAtomic(dir / "doc.stk", "new", nullptr));
    EXPECT_EQ(ReadFile(dir / "doc.stk"), "new");
    EXPECT_FALSE(Exists(dir / ".doc.stk.Ab12Cd"));
    EXPECT_TRUE(Exists(dir / ".doc.stk.Zz99Zz"));
    EXPECT_TRUE(Exists(dir / ".other.stk.Ab12Cd"));
    EXPECT_TRUE(Exists(dir / ".doc.stk.longer1"));
    ::close(busy);
}

TEST(FileIo, ASaveKilledAtAnyMomentLeavesTheFileWholeAndNoTemporaryForLong)
{
    TempDir dir;
    const std::string path = dir / "doc.stk";
    // The sizes differ, so the length printed on failure tells a partial file, and 32 MiB gives
    // the kill time to land during a write.
    const std::string oldContents(1 << 20, 'o'), newContents(32 << 20, 'n');
    ASSERT_TRUE(WriteFileAtomic(path, oldContents, nullptr));
    for (int delayUs : {0, 2000, 10000, 40000}) {
        SCOPED_TRACE(delayUs);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot run on into the rest of the tests;
            // the kill ends it.
            for (;;)
                WriteFileAtomic(path, newContents, nullptr);
        }
        ::usleep(static_cast<useconds_t>(delayUs));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = ReadFile(path);
        EXPECT_TRUE(now == oldContents || now == newContents) << now.size();
    }
    // A killed child's lock goes with it, so this save can remove whatever temporary it left.
    ASSERT_TRUE(WriteFileAtomic(path, oldContents, nullptr));
    EXPECT_TRUE(Temporaries(dir.Path(), "doc.stk").empty());
}
