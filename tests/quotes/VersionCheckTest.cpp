// The version server's answer read field by field, and what the update wizard makes of it.
#include "quotes/VersionCheck.h"

#include <gtest/gtest.h>

using namespace tickora;

namespace {

using Lines = std::vector<std::string>;

// Own versions are given as eight-digit text for the program and as a number for the parameters
// file. The number drops the leading zero, which would make it an octal literal in C++.
constexpr const char* kOwn = "02218000";  // 2.2.1
constexpr std::int64_t kDat = 2218000;

// Builds a whole answer with status line, headers, a blank line and then the given fields. The
// field reader searches all of these lines, so a header name used as a key would be found before a
// field of the same name.
Lines Answer(std::initializer_list<const char*> fields)
{
    Lines lines{"HTTP/1.0 200 OK", "Content-Type: text/plain", "Server: vdgn/1.0", ""};
    for (const char* f : fields)
        lines.emplace_back(f);
    return lines;
}

}  // namespace

// Covers the query sent and the answer read back. The boolean picks between the automatic and the
// manual form of the query; the other fields describe the product.
TEST(VersionQuery, FormAndFields)
{
    const auto fields = VersionQueryFields(true, "Tickora");
    EXPECT_EQ(BuildVersionQueryBody(fields),
              "ProductID: TKR\nProductName: Tickora\nQuery: ProductInfoAuto\n");
    EXPECT_EQ(VersionQueryFields(false, "Tickora").at("Query"), "ProductInfoManual");

    // The lines hold a name in the wrong case and a second "ReleaseVersion" on purpose. Names
    // match by exact case and full length, so neither "releaseVersion" nor the prefix "Release"
    // finds anything.
    const Lines lines = Answer({"ReleaseVersion:02218000", "  Message :  Hello: world  ",
                                "releaseversion: 09999999", "ReleaseVersion: 01000000"});
    std::string v = "unchanged";
    struct Case {
        const char* key;
        bool found;
        const char* value;
    } cases[] = {
        {"ReleaseVersion", true, "02218000"},  // no blank after the colon; the first line wins
        {"Message", true, "Hello: world"},     // split at the first colon, trimmed
        {"Server", true, "vdgn/1.0"},          // header lines are fields too
        {"releaseVersion", false, "unchanged"}, {"Release", false, "unchanged"},
    };
    for (const auto& c : cases) {
        // Reset before each look-up so that a failed one can be seen to leave the caller's value
        // alone, which lets callers set a default first.
        v = "unchanged";
        EXPECT_EQ(GetResponseField(lines, c.key, v), c.found) << c.key;
        EXPECT_EQ(v, c.value) << c.key;
    }
    // A version must be digits only and within the allowed length. The list tries empty text, a
    // dotted version, a letter in the last place, nine digits and both signs; a plain number
    // conversion would let several of these through.
    for (const char* bad : {"", "2.3", "0230000a", "123456789", "-1", "+5"})
        EXPECT_FALSE(ParseVersionAnswer(bad)) << bad;
    EXPECT_EQ(ParseVersionAnswer("02300000"), 2300000);
}

// Numbered addresses are collected in order into the list of locations, and the one numbered 4 is
// not taken when there is no 3. The single release address stays empty because no unnumbered
// "ReleaseURL" was sent.
TEST(VersionCheck, NewerReleaseWithTwoLocations)
{
    const auto r = CheckVersions(
        Answer({"ReleaseVersion: 02300000", "ReleaseURL1: http://dl1.test/tkr230.exe",
                "ReleaseURL2: https://dl2.test/tkr230.exe", "ReleaseURL4: http://skipped.test/"}),
        kOwn, kDat, "Tickora");
    EXPECT_TRUE(r.answered);
    EXPECT_EQ(r.text, "The latest release version of Tickora is 2.3.   The version you currently "
                      "have is 2.2.1.\n\n");
    EXPECT_EQ(r.checkText, "Download Tickora 2.3 now");
    EXPECT_EQ(r.locations, (Lines{"http://dl1.test/tkr230.exe", "https://dl2.test/tkr230.exe"}));
    EXPECT_TRUE(r.showCheck);
    EXPECT_TRUE(r.releaseAddress.empty());
}

// Runs whole answers through the comparison and checks all the parts of the result at once, so a
// case also fails when a field is filled that should have stayed empty.
TEST(VersionCheck, Outcomes)
{
    struct Case {
        // Printed on failure, since many cases share the same loop and differ only in the answer.
        const char* why;
        Lines answer;
        std::string text;
        // The label is set whenever something newer exists, even when there is no usable address
        // for it. It must not be taken as a sign that a download is possible.
        std::string checkText;
        // True only if there is something newer and a web address to fetch it from. A missing
        // address or a file: address gives false, while the text still reports the new version.
        bool show;
        // Takes the address of the release or, when a newer test build is found, that of the test
        // build.
        std::string release;
        // Filled only when the parameters file is the thing offered. In the test build case the
        // answer has a newer file with an address, yet this stays empty because that check is not
        // reached.
        std::string dat;
    } cases[] = {
        {"no answer", Answer({"Error: busy"}),
         "An error has occurred while retrieving version information for this product.  Please try "
         "again later.",
         "", false, "", ""},
        {"a version that is no code is no answer", Answer({"ReleaseVersion: 2.3"}),
         "An error has occurred while retrieving version information for this product.  Please try "
         "again later.",
         "", false, "", ""},
        {"newer release, one address",
         Answer({"ReleaseVersion: 02300000", "ReleaseURL: http://dl.test/r"}),
         "The latest release version of Tickora is 2.3.   The version you currently have is "
         "2.2.1.\n\n",
         "Download Tickora 2.3 now", true, "http://dl.test/r", ""},
        {"newer release, an address that is no web address",
         Answer({"ReleaseVersion: 02300000", "ReleaseURL: file:///etc/passwd"}),
         "The latest release version of Tickora is 2.3.   The version you currently have is "
         "2.2.1.\n\n",
         "Download Tickora 2.3 now", false, "", ""},
        {"equal, newer Server Parameters file with its address",
         Answer({"ReleaseVersion: 02218000", "DatVersion: 02219000",
                 "DatURL: http://dl.test/tkr.dat"}),
         "This copy of Tickora is up to date.\n\nThe latest release version of the Server "
         "Parameters file is "
         "2.2.1.   The version you currently have is 2.2.1.\n\n",
         "Download the Server Parameters file 2.2.1 now", true, "", "http://dl.test/tkr.dat"},
        {"the same without its address: offered, but nothing to fetch",
         Answer({"ReleaseVersion: 02218000", "DatVersion: 02219000"}),
         "This copy of Tickora is up to date.\n\nThe latest release version of the Server "
         "Parameters file is "
         "2.2.1.   The version you currently have is 2.2.1.\n\n",
         "Download the Server Parameters file 2.2.1 now", false, "", ""},
        {"a newer test build suppresses the Server Parameters check",
         Answer({"ReleaseVersion: 02218000", "TestVersion: 02304012", "TestURL: http://t.test/b",
                 "DatVersion: 02219000", "DatURL: http://dl.test/tkr.dat"}),
         "The latest test version of Tickora is 2.3a12.   The version you currently have is "
         "2.2.1.\n\n",
         "Download Tickora 2.3a12 now", true, "http://t.test/b", ""},
        {"own copy newer, older Server Parameters file, a message",
         Answer({"ReleaseVersion: 02100000", "DatVersion: 02100000", "Message: <b>Thanks</b>"}),
         "Congratulations, you are one of the lucky few to have a pre-release version of "
         "Tickora!\n\n"
         "Congratulations, you are one of the lucky few to have a pre-release version of the "
         "Server "
         "Parameters file!\n\n<b>Thanks</b>",
         "", false, "", ""},
        {"equal and up to date", Answer({"ReleaseVersion: 02218000", "DatVersion: 02218000"}),
         "This copy of Tickora is up to date.\n\nThis copy of the Server Parameters file is up to "
         "date.\n\n",
         "", false, "", ""},
    };
    for (const auto& c : cases) {
        // The versions are compared as full numbers and not as shown. A file of 02219000 is newer
        // than 2218000 although both print as 2.2.1, which is why the expected text names the same
        // version twice.
        const auto r = CheckVersions(c.answer, kOwn, kDat, "Tickora");
        EXPECT_EQ(r.text, c.text) << c.why;
        EXPECT_EQ(r.checkText, c.checkText) << c.why;
        EXPECT_EQ(r.showCheck, c.show) << c.why;
        EXPECT_EQ(r.releaseAddress, c.release) << c.why;
        EXPECT_EQ(r.serverParamsAddress, c.dat) << c.why;
    }
}
