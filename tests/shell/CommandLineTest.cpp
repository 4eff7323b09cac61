// The command line: switches as -word or --word (case-sensitive), '/' starting a path, the
// first plain word as the portfolio to open.
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

using namespace tickora;
using SC = CAppCommandLineInfo::ShellCommand;

// Runs ParseCommandLine over a table of argument lists and compares the resulting command, file
// name, three flags and number of ignored words. Each row is parsed on its own, and its last field
// explains the case when a check fails.
TEST(CommandLineTest, Table)
{
    // The args start with the first real argument, without a program name. In the row "a.stk",
    // "-lan", "b.stk" the file is "a.stk", the switch between them still counts, and "b.stk" is
    // neither opened nor counted as ignored.
    struct Case {
        std::vector<std::string> args;
        SC cmd;
        std::string file;
        bool offline, dialup, lan;
        size_t ignored;
        const char* why;
    } cases[] = {
        {{}, SC::FileNew, "", false, false, false, 0, "nothing given: new document"},
        {{"-stop"}, SC::FileNew, "", true, false, false, 0, "stop starts stopped"},
        {{"--offline"}, SC::FileNew, "", true, false, false, 0, "offline with two dashes"},
        {{"-Offline"}, SC::FileNew, "", false, false, false, 1, "other case is not the switch"},
        {{"/stop"}, SC::FileOpen, "/stop", false, false, false, 0, "a slash starts a path"},
        {{"-dialup", "-lan"}, SC::FileNew, "", false, true, true, 0, "both flags are kept"},
        {{"a.stk", "-lan", "b.stk"},
         SC::FileOpen,
         "a.stk",
         false,
         false,
         true,
         0,
         "the first plain word is the file"},
        {{"-", "x.stk"},
         SC::FileOpen,
         "x.stk",
         false,
         false,
         false,
         0,
         "a lone dash is no switch and no file"},
        {{"---stop"}, SC::FileNew, "", false, false, false, 1, "three dashes are not a switch"},
        {{"/home/u/My Stocks.stk", "--stop"},
         SC::FileOpen,
         "/home/u/My Stocks.stk",
         true,
         false,
         false,
         0,
         "a path with a blank, then a switch"},
    };
    for (const auto& c : cases) {
        const auto info = ParseCommandLine(c.args);
        EXPECT_EQ(info.nShellCommand, c.cmd) << c.why;
        EXPECT_EQ(info.strFileName, c.file) << c.why;
        EXPECT_EQ(info.bOffline, c.offline) << c.why;
        EXPECT_EQ(info.bDialup, c.dialup) << c.why;
        EXPECT_EQ(info.bLan, c.lan) << c.why;
        // Only the number of ignored words is compared, not their text. "---stop" counts as one,
        // while a lone "-" is dropped without being counted.
        EXPECT_EQ(info.ignored.size(), c.ignored) << c.why;
    }
}
