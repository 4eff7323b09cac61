// The Preferences pages' checks: number fields refuse what lies outside the range they offer
// and say which range; times of day and the market-hours pair; the proxy address; the history
// directories, in a temporary tree standing for the program and data directories.
#include "model/PreferenceChecks.h"

#include "model/Settings.h"
#include "model/Strings.h"
#include "tests/model/FileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

using namespace tickora;
namespace fs = std::filesystem;

namespace {

// Feeds typed texts to the checks behind the Preferences pages and compares the verdict, the
// parsed value and the exact message. The number, time and proxy tests are tables in which each
// row names its reason. The history directory tests use a fixture with real directories, whose
// prompt callbacks record what was asked and told, so a test can tell a silent refusal from an
// explained one. Two further tests tie message texts to the precision limit and to the string
// table.
TEST(PreferenceChecks, WholeNumbersInRangeOrAMessageNamingTheRange)
{
    struct Case {
        const char* text;
        int nMin, nMax;
        bool ok;
        int value;
        const char* why;
    };
    const Case cases[] = {
        {"15", 0, 999, true, 15, "plain number"},
        {" 999 ", 0, 999, true, 999, "blanks around it, the top of the range"},
        {"0", 0, 999, true, 0, "the bottom of the range"},
        {"1000", 0, 999, false, 0, "one past the top never reaches a timer"},
        {"-1", 0, 999, false, 0, "below the range"},
        {"0", 1, 9, false, 0, "connections start at 1"},
        {"", 0, 999, false, 0, "empty is no number"},
        {"1.5", 0, 999, false, 0, "no fractions"},
        {"12a", 0, 999, false, 0, "trailing letters"},
        {"99999999999999999999", 0, 999, false, 0, "overflow is refused, not wrapped"},
    };
    for (const Case& c : cases) {
        // A value that is neither a default nor inside a tested range, so any write made for a
        // refused text shows up.
        int value = -7;
        std::string message;
        EXPECT_EQ(CheckWholeNumber(c.text, c.nMin, c.nMax, value, message), c.ok) << c.why;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.why;
        } else {
            EXPECT_EQ(value, -7) << c.why << ": a refused text leaves the value alone";
            // The expected text is built from the bounds of the case, so the message must name the
            // range it was called with: 1 and 9 for the connections row, 0 and 999 for the others.
            EXPECT_EQ(message, "Please enter an integer between " + std::to_string(c.nMin) +
                                   " and " + std::to_string(c.nMax) + ".")
                << c.why;
        }
    }
}

TEST(PreferenceChecks, PrecisionMessageNamesTheBoundTheSettingsKeep)
{
    EXPECT_EQ(PrecisionMessage(), "Precision must be between 0 and 6 digits.");
    EXPECT_EQ(kMaxPrecision, 6);
    // The wording, the constant and the settings table must agree. Changing the limit in one place
    // fails here, before the page could accept a precision that loading would then clamp.
    EXPECT_EQ(FindSetting("precision")->nMax, kMaxPrecision);
}

// Minutes may have a single digit, and 9:5 means five past nine, not 9:50. Blanks around the text
// are accepted, but anything else after the minutes, such as pm, refuses the whole text.
TEST(PreferenceChecks, TimesOfDay)
{
    struct Case {
        const char* text;
        bool ok;
        int hour, minute;
    };
    const Case cases[] = {
        {"9:30", true, 9, 30},  {"09:30", true, 9, 30},  {"9:5", true, 9, 5},
        {"0:0", true, 0, 0},    {"23:59", true, 23, 59}, {" 22:00 ", true, 22, 0},
        {"24:00", false, 0, 0}, {"12:60", false, 0, 0},  {"1230", false, 0, 0},
        {"", false, 0, 0},      {"9.30", false, 0, 0},   {"9:30pm", false, 0, 0},
        {":30", false, 0, 0},   {"9:", false, 0, 0},     {"-1:30", false, 0, 0},
        {"123:4", false, 0, 0},
    };
    for (const Case& c : cases) {
        int h = -1;
        int m = -1;
        EXPECT_EQ(ParseTimeOfDay(c.text, h, m), c.ok) << c.text;
        // The outputs are compared for accepted texts alone; what h and m hold after a refusal is
        // not pinned down here.
        if (c.ok) {
            EXPECT_EQ(std::make_pair(h, m), std::make_pair(c.hour, c.minute)) << c.text;
        }
    }
}

TEST(PreferenceChecks, MarketHoursInEveryMode)
{
    struct Case {
        const char* open;
        const char* close;
        // As the cases use it, 0 is updates off, 1 is updating at all times and 2 is updating
        // during market hours. The mode decides whether 00:00 to 00:00 is accepted: it is in mode
        // 1 and refused in mode 2, where no time would ever match.
        int mode;
        const char* message;  // empty: accepted
        const char* why;
    };
    const Case cases[] = {
        {"00:00", "00:00", 2, "Enter start and stop times", "no window during market hours"},
        {"00:00", "00:00", 1, "", "at all times: an always-open market"},
        {"22:00", "06:00", 2, "", "an overnight window"},
        {"9.30", "16:00", 0, "Invalid time value entered", "checked also with updates off"},
        {"9:30", "16:60", 1, "Invalid time value entered", "the close time is checked too"},
    };
    for (const Case& c : cases) {
        MarketTimes t;
        EXPECT_EQ(CheckMarketHours(c.open, c.close, c.mode, t), c.message) << c.why;
    }
    MarketTimes t;
    // ASSERT stops the test here, since the fields below mean nothing if the times were refused. A
    // close earlier than the open must pass, because it describes a window over midnight.
    ASSERT_EQ(CheckMarketHours("22:00", "6:05", 2, t), "");
    EXPECT_EQ(t.nOpenHour, 22);
    EXPECT_EQ(t.nCloseHour, 6);
    EXPECT_EQ(t.nCloseMin, 5);
}

TEST(PreferenceChecks, ProxyAddress)
{
    struct Case {
        // Decides how strict the check is. In use, the host must be filled in and the port must be
        // 1 to 65535; otherwise an empty host and port 0 pass, though control characters and a
        // port that is no number are refused either way.
        bool enabled;
        const char* host;
        const char* port;
        bool ok;
        int value;
        const char* why;
    };
    const Case cases[] = {
        {true, "proxy.example", "8080", true, 8080, "a proxy in use"},
        {true, "10.0.0.1", "65535", true, 65535, "the top port"},
        {true, "proxy.example", "0", false, 0, "port 0 cannot be a proxy in use"},
        {true, "proxy.example", "65536", false, 0, "past the port range"},
        {true, "", "80", false, 0, "a proxy in use needs a host"},
        {true, "proxy example", "80", false, 0, "blanks would split the request"},
        {true, "proxy\r\nX-Injected: 1", "80", false, 0, "a line break would add a header"},
        {false, "proxy\texample", "80", false, 0, "a tab is refused even when unused"},
        {false, "", "0", true, 0, "not in use: empty host and port 0 stay for later"},
        {false, "old.proxy", "3128", true, 3128, "not in use: kept as typed"},
        {false, "old.proxy", "x", false, 0, "still a whole number"},
    };
    for (const Case& c : cases) {
        int port = -1;
        const std::string message = CheckProxyAddress(c.enabled, c.host, c.port, port);
        EXPECT_EQ(message.empty(), c.ok) << c.why << ": " << message;
        // A refusal leaves the port alone even when the host was at fault: an empty host with port
        // 80 must still give -1, so the port may be stored only after both parts have passed.
        EXPECT_EQ(port, c.ok ? c.value : -1) << c.why;
    }
    int port = 0;
    // The range in the message starts at 1 because the proxy is in use, although 0 is accepted for
    // one that is not.
    EXPECT_EQ(CheckProxyAddress(true, "p", "0", port),
              "Please enter an integer between 1 and 65535.");
}

// A program directory and a data directory side by side in a temporary tree.
class HistoryDirectories : public ::testing::Test {
protected:
    // Leaves the input in a state that passes every check: both directories exist, differ from
    // each other and lie below the data directory. Each test then spoils just what it is about.
    void SetUp() override
    {
        fs::create_directory(tmp / "program");
        fs::create_directory(tmp / "data");
        fs::create_directory(tmp / "data/intraday");
        fs::create_directory(tmp / "data/endofday");
        // A plain file in the place where a directory name could point, for the case that must be
        // refused as no directory.
        std::ofstream(tmp / "data/afile") << "x";
        in.bLogging = true;
        in.strIntraday = "intraday";
        in.strEndOfDay = "endofday";
        in.strProgramDirectory = tmp / "program";
        in.strDataDirectory = tmp / "data";
        // The callback captures this and reads answer when it is called, so a test can change the
        // reply between two checks without setting the prompts again.
        prompts.ask = [this](const std::string& q) {
            questions.push_back(q);
            return answer;
        };
        prompts.tell = [this](const std::string& m) { messages.push_back(m); };
    }
    bool Check() { return CheckHistoryDirectories(in, prompts); }

    filetest::TempDir tmp;
    HistoryDirectoryInput in;
    HistoryDirectoryPrompts prompts;
    bool answer = true;
    std::vector<std::string> questions;
    std::vector<std::string> messages;
};

TEST_F(HistoryDirectories, RefusesTheProgramAndDataDirectoriesAndOneSharedDirectory)
{
    // These are std::string members, not const char* as in the other tables, because many paths
    // are joined at run time from the temporary tree.
    struct Case {
        std::string intraday;
        std::string endOfDay;
        std::string message;
        const char* why;
    };
    const std::string program = tmp / "program";
    // Directories are compared by the place they lead to, not by spelling: a final separator, a
    // detour through .. and a relative name beside an absolute one must all be recognised.
    // Relative names start at the data directory, which is why a single dot means the data root.
    const Case cases[] = {
        {program, "endofday", "History directory must be different from application directory.",
         "program dir"},
        {"intraday", program + "/",
         "History directory must be different from application directory.",
         "with a final separator"},
        {"intraday", program + "/../program",
         "History directory must be different from application directory.", "by another name"},
        {tmp / "data", "endofday", std::string(kHistoryDataRootText), "the data root"},
        {".", "endofday", std::string(kHistoryDataRootText), "the data root, relative"},
        {"intraday", "intraday", std::string(kHistorySameDirectoryText), "one for both"},
        {"intraday", tmp / "data/intraday", std::string(kHistorySameDirectoryText),
         "one for both, named two ways"},
        {"new", "new", std::string(kHistorySameDirectoryText),
         "a missing shared directory is refused before anything is created"},
        {"", "endofday", "Enter directory name", "empty"},
        {"afile", "endofday", "File 'afile' is not a directory", "an existing file"},
    };
    for (const Case& c : cases) {
        in.strIntraday = c.intraday;
        in.strEndOfDay = c.endOfDay;
        messages.clear();
        questions.clear();
        EXPECT_FALSE(Check()) << c.why;
        // Comparing the whole list demands exactly one message, so the check must stop at the
        // first problem it finds.
        EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.why;
        EXPECT_TRUE(questions.empty()) << c.why;
    }
    // The case with "new" for both must fail before the step that offers to create directories;
    // otherwise a refused page would leave a directory behind.
    EXPECT_FALSE(fs::exists(tmp / "data/new"));
}

TEST_F(HistoryDirectories, AsksBeforeCreatingAMissingDirectory)
{
    // Missing below the data directory, while endofday exists, so each round can ask one question
    // at most.
    in.strIntraday = "today";
    answer = false;
    EXPECT_FALSE(Check());
    EXPECT_EQ(questions, std::vector<std::string>{"Directory 'today' does not exist.  Create it?"});
    EXPECT_TRUE(messages.empty()) << "No fails silently";
    EXPECT_FALSE(fs::exists(tmp / "data/today"));

    // The refusal above created nothing, so the same input must ask again, and this time a yes
    // creates the directory and lets the check pass.
    answer = true;
    questions.clear();
    EXPECT_TRUE(Check());
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(fs::is_directory(tmp / "data/today"));

    questions.clear();
    EXPECT_TRUE(Check()) << "it exists now";
    EXPECT_TRUE(questions.empty());
}

TEST_F(HistoryDirectories, CreatesOneLevelOnlyAndSaysWhenItCannot)
{
    // The parent directory is missing too. The fixture's answer is yes, so the question is asked,
    // the attempt fails since one level is all that gets created, and the failure is reported in a
    // message of its own.
    in.strEndOfDay = tmp / "missing/eod";
    EXPECT_FALSE(Check());
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(messages, std::vector<std::string>{"Could not create directory"});
    EXPECT_FALSE(fs::exists(tmp / "missing"));
}

// An empty name and the program directory are both refused while logging is on. With logging off
// they must pass without a question or a message.
TEST_F(HistoryDirectories, WithLoggingOffAnythingIsStoredAsItIs)
{
    in.bLogging = false;
    in.strIntraday = "";
    in.strEndOfDay = tmp / "program";
    EXPECT_TRUE(Check());
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(questions.empty());
}

// Covers just the ids in the list, so a new text for these pages has to be added here to be
// checked.
TEST(PreferenceChecks, PageTextsAreInTheStringTable)
{
    // The table is searched by halves: a text out of order would be lost.
    for (unsigned id : {IDS_INTRADAY_DIR, IDS_ENDOFDAY_DIR, IDS_CREATE_DIRECTORY, IDS_ALL_SYMBOLS,
                        IDS_PRECISION_RANGE, IDS_INVALID_TIME, IDS_ENTER_TIMES, IDS_ENTER_DIRECTORY,
                        IDS_CREATE_DIRECTORY_FAILED, IDS_NOT_A_DIRECTORY, IDS_NO_DIALUP_ENTRY,
                        IDS_HISTORY_IS_PROGRAM_DIR, IDS_PREFERENCES, IDS_SAVE_CHANGES})
        EXPECT_FALSE(LoadString(id).empty()) << id;
}

}  // namespace
