// Version codes: the display text users see and the parts and value the update check compares.
#include "model/VersionCode.h"

#include <gtest/gtest.h>

using namespace tickora;

namespace {

// A version code has eight digits: two for the major version, one each for minor and patch, two
// for the stage and two for the build. Each case pairs such a code with the text FormatVersionCode
// shows for it.
struct FormatCase {
    const char* code;
    const char* text;
    const char* why;
};

TEST(VersionCode, FormatsTheDisplayText)
{
    // Stages 20, 40 and 60 print as d, a and b followed by the build number without its leading
    // zero: 02304012 splits into 02, 3, 0, 40, 12 and reads "2.3a12". Any other stage shows no
    // build.
    const FormatCase cases[] = {
        {"02218000", "2.2.1", "the program's own code: a release shows no stage or build"},
        {"02304012", "2.3a12", "alpha stage with its build; patch 0 is not shown"},
        {"01128000", "1.1.2", "leading zero of the major version dropped"},
        {"10000000", "10.0", "two-digit major; minor shown even when 0"},
        {"02222005", "2.2.2d5", "development stage"},
        {"02216003", "2.2.1b3", "beta stage"},
        {"02218099", "2.2.1", "stage 80 hides the build"},
        {"02220105", "2.2.2", "stage 01 is no known stage"},
        {"022", "2.2", "a short text reads its missing parts as 0"},
        {"", "0.0", "an empty text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatVersionCode(c.code), c.text) << c.code << ": " << c.why;
}

// Each part is read from its fixed position, so one bad character spoils only its own part.
TEST(VersionCode, ReadsEachPart)
{
    const char* code = "12345678";
    EXPECT_EQ(VersionMajor(code), 12);
    EXPECT_EQ(VersionMinor(code), 3);
    EXPECT_EQ(VersionPatch(code), 4);
    EXPECT_EQ(VersionStage(code), 56);
    EXPECT_EQ(VersionBuild(code), 78);
    // atoi stops at the first non-digit of a part.
    EXPECT_EQ(VersionStage("0221x800"), 0);
    EXPECT_EQ(VersionMajor("2x218000"), 2);
}

TEST(VersionCode, ComparesAsNumbersAndRoundTripsTheText)
{
    EXPECT_LT(VersionCodeValue("02218000"), VersionCodeValue("02304012"));
    EXPECT_LT(VersionCodeValue("01127999"), VersionCodeValue("1128000x"))
        << "text after the digits is ignored, as atol ignores it";
    EXPECT_EQ(VersionCodeValue(" 1128000"), 1128000);
    EXPECT_EQ(VersionCodeValue("garbage"), 0);
    // The number has lost its leading zero and must be padded back to eight digits. Without that,
    // 2304012 would split as 23, 0, 4 and read "23.0.4".
    EXPECT_EQ(VersionCodeText(2218000), "02218000");
    EXPECT_EQ(FormatVersionCode(VersionCodeText(VersionCodeValue("02304012"))), "2.3a12");
}

}  // namespace
