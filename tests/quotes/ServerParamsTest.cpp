// The Server Parameters file: its on-disk layout, the checks that refuse a damaged or old file,
// the section and key rules, applying it to the services, the [System] values and where the
// program looks for it.
#include "quotes/ServerParams.h"
#include "quotes/BuiltinServers.h"
#include "quotes/QuoteServerList.h"
#include "quotes/ServerParamsCodec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <unistd.h>

using namespace tickora;

namespace fs = std::filesystem;

namespace {

// The smallest text that passes the checks, 27 bytes long. Its version is one above the highest
// refused value, 1127999.
const std::string kMinimalText = "[System]\r\nVersion=1128000\r\n";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so callers must check for that themselves.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A directory of its own for one test, with a random name so that parallel runs do not meet. The
// whole tree goes when the object is destroyed, so it must outlive each use of its paths.
class TempDir {
public:
    TempDir()
    {
        std::random_device rd;
        m_path = fs::temp_directory_path() /
                 ("tkr-params-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(m_path);
    }
    ~TempDir()
    {
        // The overload with an error code does not throw when removal fails, which matters because
        // an exception leaving a destructor ends the program.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    // Creates the directory on disk and does not just build the path. Asking for an existing name
    // again is harmless.
    fs::path Sub(const std::string& name) const
    {
        fs::create_directories(m_path / name);
        return m_path / name;
    }
    // Replaces what the file held before, which the search test uses to damage an installed copy.
    // The stream closes on return, so the bytes can be read back right after the call. The length
    // comes from the view, so NUL bytes are written too.
    static void Write(const fs::path& file, std::string_view bytes)
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// The sums wrap at 256. '[' is 0x5B, plus 0x31 gives 0x8C; 's', the fourth byte, is 0x73, plus
// 0xF1 gives 0x164, stored as 0x64. The image is always four bytes longer than the text, here 31
// for 27.
TEST(ServerParamsCodec, ImageIsTheLittleEndianCrcThenTheTextRaisedByItsBytes)
{
    // Worked by hand: CRC-32 of the text is 0xF1ED6431; text byte i + byte (i mod 4) of it.
    const unsigned char expected[] = {0x31, 0x64, 0xED, 0xF1, 0x8C, 0xB7, 0x66, 0x64,
                                      0xA5, 0xC9, 0x5A, 0x4E, 0x3E, 0x6E, 0x43, 0x56,
                                      0xA3, 0xD7, 0x56, 0x60, 0x9F, 0xA1, 0x1E, 0x22,
                                      0x63, 0x9C, 0x1D, 0x21, 0x61, 0x71, 0xF7};
    const std::string image = ScrambleServerParams(kMinimalText);
    // The length is passed explicitly because the table is raw bytes without a terminating NUL.
    EXPECT_EQ(image, std::string(reinterpret_cast<const char*>(expected), sizeof expected));
    EXPECT_EQ(UnscrambleServerParams(image), kMinimalText);
    EXPECT_TRUE(VerifyServerParamsData(image));
}

TEST(ServerParamsCodec, AnyFlippedByteMakesTheImageInvalid)
{
    const std::string image = ScrambleServerParams(kMinimalText);
    for (size_t i = 0; i < image.size(); ++i) {
        std::string damaged = image;
        // Flips a single bit. In the first four bytes this changes the stored check value and with
        // it how every fourth text byte decodes; further on it changes one text byte, which the
        // CRC detects.
        damaged[i] = static_cast<char>(damaged[i] ^ 0x01);
        EXPECT_FALSE(VerifyServerParamsData(damaged)) << "byte " << i;
        // Some of these flips hit the version digits, yet the answer is still BadChecksum: the
        // version is not judged until the checksum has passed.
        EXPECT_EQ(CheckServerParamsImage(damaged).error, ServerParamsError::BadChecksum) << i;
    }
}

TEST(ServerParamsCheck, RefusesWhatIsNotAValidRecentFile)
{
    // The rows follow the checks in order: size, then checksum, then version. Four zero bytes pass
    // the first two, since the CRC-32 of an empty text is 0, and fail for want of a version. For
    // the size limit, the line breaks, the minimal text and the 4-byte check value add up to the
    // maximum exactly; the last row has one more line break and is otherwise intact, so the size
    // alone refuses it.
    struct Case {
        std::string image;
        ServerParamsError error;
        const char* why;
    } cases[] = {
        {ScrambleServerParams(kMinimalText), ServerParamsError::None, "one above the floor"},
        {std::string(4, '\0'), ServerParamsError::OldVersion, "CRC of the empty text: no Version"},
        {std::string(3, '\0'), ServerParamsError::BadSize, "shorter than its check value"},
        {"", ServerParamsError::BadSize, "empty"},
        {ScrambleServerParams("[System]\nVersion:1127999\n"), ServerParamsError::OldVersion,
         "the ':' form is read; 1127999 is not above the floor"},
        {ScrambleServerParams("[Yahoo!]\nVersion=2218000\n"), ServerParamsError::OldVersion,
         "Version belongs to [System]"},
        {ScrambleServerParams("[system]\nVersion=2218000\n"), ServerParamsError::OldVersion,
         "section names are case-sensitive"},
        {ScrambleServerParams("[System]\nVersion=abc\n"), ServerParamsError::OldVersion,
         "not a number"},
        {ScrambleServerParams("[System]\nVersion=02218000"), ServerParamsError::None,
         "no final break"},
        {ScrambleServerParams(std::string(kServerParamsMaxSize - 4 - kMinimalText.size(), '\n') +
                              kMinimalText),
         ServerParamsError::None, "exactly 1 MiB"},
        {ScrambleServerParams(std::string(kServerParamsMaxSize - 3 - kMinimalText.size(), '\n') +
                              kMinimalText),
         ServerParamsError::BadSize, "one byte over 1 MiB is refused before decoding"},
    };
    for (const Case& c : cases) {
        const ServerParamsFile f = CheckServerParamsImage(c.image);
        EXPECT_EQ(f.error, c.error) << c.why;
        // A valid file has at least a Version line, so its text cannot be empty. A refused one
        // must hand out no text, so that a caller who forgets to test the error has nothing to
        // apply.
        EXPECT_EQ(f.IsValid(), f.strText.size() > 0) << "a text only for a valid file: " << c.why;
    }
    EXPECT_EQ(CheckServerParamsImage(ScrambleServerParams(kMinimalText)).nVersion, 1128000);
}

TEST(ServerParamsText, LinesEndAtCrLfLoneCrOrLoneLf)
{
    using V = std::vector<std::string_view>;
    // CR LF counts as one break. A break at the very end does not start another, empty line, so
    // "a\r" is one line, and an empty text has no lines at all. The empty lines in between must be
    // kept, because ApplyServerParams uses them as section ends.
    EXPECT_EQ(SplitParamTextLines("a\r\nb\rc\nd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitParamTextLines("a\r"), (V{"a"})) << "a lone CR at the end";
    EXPECT_EQ(SplitParamTextLines("a\n\nb"), (V{"a", "", "b"}));
    EXPECT_EQ(SplitParamTextLines("a\r\rb"), (V{"a", "", "b"})) << "CR CR is two breaks";
    EXPECT_EQ(SplitParamTextLines("a\n\r\nb"), (V{"a", "", "b"}));
    EXPECT_EQ(SplitParamTextLines(""), V{});
}

TEST(ServerParamsText, SplitParamLineCutsAtTheFirstSeparator)
{
    struct Case {
        const char* line;
        bool ok;
        const char* key;
        const char* value;
    } cases[] = {
        {"pO=3", true, "pO", "3"},
        {"pO = 3", true, "pO ", " 3"},  // no trimming: the record will not know "pO "
        {"url:http://h/x=y", true, "url", "http://h/x=y"},
        {"urlfN=http://h/?q=%s", true, "urlfN", "http://h/?q=%s"},
        {"MsS=", true, "MsS", ""},
        {"=", false, "", ""},  // shorter than 2
        {"=x", true, "", "x"},
        {"noseparator", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string_view k, v;
        EXPECT_EQ(SplitParamLine(c.line, k, v), c.ok) << c.line;
        // The two views are looked at only after a successful split; nothing is promised here
        // about their contents otherwise.
        if (c.ok) {
            EXPECT_EQ(k, c.key) << c.line;
            EXPECT_EQ(v, c.value) << c.line;
        }
    }
}

// This search treats sections differently from ApplyServerParams: an empty line does not end one,
// but a new header does, and a section that appears twice is searched in both places. So "m" in
// [A] gives 4 and passes over the 3 in [B].
TEST(ServerParamsText, FindParamValueSearchesOneSectionAndItsLaterParts)
{
    const std::string text = "x=0\n"
                             "[A]\n"
                             "k=1\n"
                             "\n"
                             "j=2\n"  // an empty line does not end a section for this search
                             "[B]\n"
                             "m=3\n"
                             "[A]\n"
                             "m=4\n"
                             "k=5\n";
    struct Case {
        const char* section;
        const char* key;
        bool found;
        const char* value;
    } cases[] = {
        {"A", "k", true, "1"},                         // the first match wins
        {"A", "j", true, "2"}, {"A", "m", true, "4"},  // from the later [A], not from [B]
        {"B", "k", false, ""}, {"A", "x", false, ""},  // lines before any section belong to none
        {"a", "k", false, ""}, {"C", "k", false, ""},
    };
    for (const Case& c : cases) {
        // A marker value shows that a failed search leaves the output alone, so a caller may put
        // its default there before the call.
        std::string v = "unchanged";
        EXPECT_EQ(FindParamValue(text, c.section, c.key, v), c.found) << c.section << c.key;
        EXPECT_EQ(v, c.found ? c.value : "unchanged");
    }
}

// Once a section has begun, lines are applied to that service until an empty line, and a line that
// cannot be used is skipped without ending it. A header is recognised only outside a section. That
// is why "[Yahoo! UK]" directly after the Swissquote lines is just another unusable line and cO=12
// lands in Swissquote. The file needs an empty line between two services.
TEST(ServerParamsApply, SectionsChangeTheirServiceUpToTheFirstEmptyLine)
{
    CQuoteServerList list;
    list.AddBuiltinServers();
    const std::string text = "[System]\n"
                             "Version=2218000\n"
                             "\n"
                             "[Yahoo!]\n"
                             "pO=3\n"
                             "pO = 9\n"       // key "pO ": ignored
                             "garbage\n"      // does not split: skipped
                             "nosuchkey=1\n"  // unknown: skipped
                             "MsS=\n"         // refused character value: skipped
                             "\n"
                             "cO=7\n"  // after the empty line: no section
                             "[No Such Service]\n"
                             "pO=7\n"
                             "\n"
                             "[Swissquote]\n"
                             "pO=11\n"
                             "[Yahoo! UK]\n"  // no empty line before it: still Swissquote's
                             "cO=12";         // runs to the end of the text
    ApplyServerParams(text, list);
    // It stays 3 because the later "pO = 9" has the key "pO " with a blank, and the 7 belongs to a
    // section that matches no service.
    EXPECT_EQ(list.GetServer(8)->m_nPO, 3);
    EXPECT_EQ(list.GetServer(8)->m_nCO, 2) << "unchanged built-in value";
    // The refused empty value leaves the blank that was there before.
    EXPECT_EQ(list.GetServer(8)->m_cMsS, ' ');
    EXPECT_EQ(list.GetServer(10)->m_nPO, 11);
    EXPECT_EQ(list.GetServer(10)->m_nCO, 12);
    // Index 11 keeps its built-in value, which shows that the header without an empty line before
    // it did not switch services.
    EXPECT_EQ(list.GetServer(11)->m_nCO, 2);
    // The services the text does not name are compared with an untouched list, so a value applied
    // to the wrong record is noticed.
    for (int i = 0; i < 12; ++i) {
        if (i != 8 && i != 10) {
            CQuoteServerList fresh;
            fresh.AddBuiltinServers();
            EXPECT_EQ(list.GetServer(i)->m_nPO, fresh.GetServer(i)->m_nPO) << i;
        }
    }
}

TEST(ServerParamsSystem, TemplateAndOnlyWebLinks)
{
    const std::string text = "[System]\n"
                             "Version=2218000\n"
                             "tradepbs=http://h.example/hist?S=%s&P=%d\n"
                             "addurl0=Home,http://h.example/\n"
                             "addurl2=Secure,HTTPS://h.example/a?b=c\n"
                             "addurl1=Script,javascript:alert(1)\n"
                             "addurl3=Local,file:///etc/passwd\n"
                             "addurl4=No address\n"
                             "addurl5=No host,http://\n"
                             "addurl6=Blank,http://h.example/a b\n"
                             "addurl7=Control,http://h.example/\x01\n"
                             "addurl8=Two,commas,http://h.example/\n"
                             "addurl19=Last,https://h.example/19\n"
                             "addurl20=Beyond,http://h.example/20\n";
    // The text goes through the image check first because LoadSystemParams takes a checked file,
    // not plain text.
    ServerParamsFile file = CheckServerParamsImage(ScrambleServerParams(text));
    ASSERT_TRUE(file.IsValid());
    const SystemParams p = LoadSystemParams(file);
    EXPECT_EQ(p.strHistoryTemplate, "http://h.example/hist?S=%s&P=%d");
    const std::vector<std::string> expected = {
        "Home,http://h.example/", "Secure,HTTPS://h.example/a?b=c", "Last,https://h.example/19"};
    EXPECT_EQ(p.links, expected) << "addurl0 .. addurl19 in number order, web addresses only";

    // Without the value, or without a valid file, the built-in template and no links.
    file = CheckServerParamsImage(ScrambleServerParams(kMinimalText));
    EXPECT_EQ(LoadSystemParams(file).strHistoryTemplate, kDefaultHistoryTemplate);
    // Version 5 is below the floor, so neither the template nor the link in this text may be used
    // although both are present.
    file = CheckServerParamsImage(
        ScrambleServerParams("[System]\nVersion=5\ntradepbs=x\naddurl0=A,http://h/\n"));
    EXPECT_FALSE(file.IsValid());
    EXPECT_EQ(LoadSystemParams(file).strHistoryTemplate, kDefaultHistoryTemplate);
    EXPECT_TRUE(LoadSystemParams(file).links.empty());
}

TEST(ServerParamsFiles, SearchTakesTheFirstValidFileInOrder)
{
    TempDir tmp;
    const fs::path user = tmp.Sub("user"), exe = tmp.Sub("exe"), share = tmp.Sub("share");
    // The version number serves as a label: reading it back shows which directory the file was
    // taken from.
    const auto put = [](const fs::path& dir, int version) {
        TempDir::Write(dir / "tkr.dat",
                       ScrambleServerParams("[System]\nVersion=" + std::to_string(version) + "\n"));
    };
    // The empty entry must not end the search; the executable's and the share directory behind it
    // are still found.
    const std::vector<std::string> order = {user.string(), "", exe.string(), share.string()};

    // With no file anywhere the error is Missing and there is no path to report.
    ServerParamsFile f = LoadServerParamsFile(order);
    EXPECT_EQ(f.error, ServerParamsError::Missing);
    EXPECT_TRUE(f.strPath.empty());

    put(share, 1128001);
    put(exe, 1128002);
    f = LoadServerParamsFile(order);
    EXPECT_EQ(f.nVersion, 1128002) << "beside the executable before the share directory";
    EXPECT_EQ(f.strPath, (exe / "tkr.dat").string());

    put(user, 1128003);
    EXPECT_EQ(LoadServerParamsFile(order).nVersion, 1128003)
        << "an update in the user's directory wins";

    // Eight bytes are long enough to pass the size check, so this copy fails on its checksum and
    // the search goes on to the next directory.
    TempDir::Write(user / "tkr.dat", "damaged!");
    f = LoadServerParamsFile(order);
    EXPECT_EQ(f.nVersion, 1128002) << "a damaged copy does not hide a good one";

    fs::remove(exe / "tkr.dat");
    fs::remove(share / "tkr.dat");
    // With no good file left, the error and path are those of the first file that was found, not
    // the Missing of the directories searched after it.
    f = LoadServerParamsFile(order);
    EXPECT_EQ(f.error, ServerParamsError::BadChecksum) << "the first file found tells why";
    EXPECT_EQ(f.strPath, (user / "tkr.dat").string());
}

// Covers both size limits: 3 bytes cannot hold the 4-byte check value, and the other file is one
// byte over the maximum. A directory exists but is no file, so it is Unreadable and not Missing.
TEST(ServerParamsFiles, ReadRefusesBadSizesAndOtherThanFiles)
{
    TempDir tmp;
    const fs::path small = tmp.path() / "small.dat", big = tmp.path() / "big.dat";
    TempDir::Write(small, "abc");
    TempDir::Write(big, std::string(kServerParamsMaxSize + 1, 'x'));
    EXPECT_EQ(ReadServerParamsFile(small.string()).error, ServerParamsError::BadSize);
    EXPECT_EQ(ReadServerParamsFile(big.string()).error, ServerParamsError::BadSize);
    EXPECT_EQ(ReadServerParamsFile(tmp.path().string()).error, ServerParamsError::Unreadable);
    EXPECT_EQ(ReadServerParamsFile((tmp.path() / "none").string()).error,
              ServerParamsError::Missing);
    const fs::path good = tmp.path() / "good.dat";
    TempDir::Write(good, ScrambleServerParams(kMinimalText));
    const ServerParamsFile f = ReadServerParamsFile(good.string());
    EXPECT_TRUE(f.IsValid());
    EXPECT_EQ(f.strText, kMinimalText);
}

TEST(ShippedServerParams, SourceIsValidAndAgreesWithTheBuiltinServices)
{
    // The source is plain text, so it is scrambled in memory to pass through the same checks as an
    // installed file.
    const std::string text = ReadAll(fs::path(TICKORA_SOURCE_DIR) / "res" / "tkr.dat.txt");
    // ReadAll returns an empty text when the file cannot be opened; stopping here makes that the
    // reported cause.
    ASSERT_FALSE(text.empty());
    const ServerParamsFile file = CheckServerParamsImage(ScrambleServerParams(text));
    ASSERT_TRUE(file.IsValid());
    EXPECT_GT(file.nVersion, kServerParamsVersionFloor);
    EXPECT_FALSE(LoadSystemParams(file).links.empty());
    // Without %s the template would have no place for a text argument.
    EXPECT_NE(LoadSystemParams(file).strHistoryTemplate.find("%s"), std::string::npos);

    // Every section names a service, and the hosts it carries are the built-in ones.
    CQuoteServerList builtins, applied;
    builtins.AddBuiltinServers();
    applied.AddBuiltinServers();
    ApplyServerParams(file.strText, applied);
    // The lines are views into file.strText, so file has to stay alive and unchanged during the
    // loop.
    for (std::string_view line : SplitParamTextLines(file.strText)) {
        if (line.size() > 2 && line.front() == '[' && line != "[System]") {
            // Strips the brackets: "[Yahoo!]" has 8 characters, and 6 from index 1 leave "Yahoo!".
            // A misspelt name would otherwise go unnoticed, since ApplyServerParams ignores
            // sections it cannot match.
            EXPECT_GE(builtins.FindServerByName(line.substr(1, line.size() - 2)), 0) << line;
        }
    }
    // Applying the shipped file must change no setting of any built-in service. Whoever edits a
    // built-in value that the file also carries has to edit both, or this comparison fails.
    for (int i = 0; i < builtins.GetCount(); ++i) {
        for (int k = 0; k < CQuoteServer::GetKeyCount(); ++k) {
            std::string a, b;
            builtins.GetServer(i)->GetParam(CQuoteServer::GetKeyAt(k), a);
            applied.GetServer(i)->GetParam(CQuoteServer::GetKeyAt(k), b);
            EXPECT_EQ(a, b) << builtins.GetServer(i)->m_strName << " " << CQuoteServer::GetKeyAt(k);
        }
    }

    // The build's writer made the same image from it.
    const fs::path built = fs::path(TICKORA_BINARY_DIR) / "share" / "tickora" / "tkr.dat";
    // The built file is optional: in a tree where it has not been made, the comparison is left out
    // and the test still passes.
    if (fs::exists(built)) {
        EXPECT_EQ(ReadAll(built), ScrambleServerParams(text));
    }
}

}  // namespace

TEST(ServerParamsInstall, OnlyACheckedNewerFileReplacesTheInstalledOne)
{
    // The process id keeps parallel runs apart, and the removal that follows clears what an
    // earlier run with the same id may have left. The directory therefore does not exist when the
    // first install is tried.
    const std::string dir = testing::TempDir() + "tickora-install-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    const std::string path = dir + "/tkr.dat";
    const std::string newer = ScrambleServerParams("[System]\nVersion=02219000\n");
    std::string damaged = newer;
    // Byte 6 is the third text byte, after the 4 bytes of the check value, so the text no longer
    // matches its checksum.
    damaged[6] ^= 0x20;
    // The accepted row has to stay last: the loop expects no file on disk after a refusal, which
    // would not hold once one had been installed. The floor applies even with nothing installed
    // (0), and an equal version counts as not newer.
    struct Case {
        std::string image;
        int installed;
        bool ok;
        const char* why;
    } cases[] = {
        {damaged, 2218000, false, "a damaged download is refused"},
        {std::string("xy"), 2218000, false, "too short to be a file"},
        {ScrambleServerParams("[System]\nVersion=1127999\n"), 0, false, "at the floor"},
        {newer, 2219000, false, "not newer than the installed one"},
        {newer, 2218000, true, "newer and intact"},
    };
    for (const auto& c : cases) {
        const ServerParamsInstall r = InstallServerParams(c.image, c.installed, dir);
        EXPECT_EQ(r.installed, c.ok) << c.why;
        // An error text is given exactly when the install was refused.
        EXPECT_EQ(r.error.empty(), c.ok) << c.why << ": " << r.error;
        EXPECT_EQ(std::filesystem::exists(path), c.ok) << c.why;
    }
    // Reads through the normal path with its full checks. The leading 0 of 02219000 is not taken
    // as octal, so the version is 2219000.
    const ServerParamsFile read = ReadServerParamsFile(path);
    EXPECT_TRUE(read.IsValid());
    EXPECT_EQ(read.nVersion, 2219000) << "the program reads what was installed";
    // Counts the directory entries; the one that may remain is tkr.dat itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1)
        << "no temporary left";
    std::filesystem::remove_all(dir);
}
