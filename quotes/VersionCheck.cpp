/*
 * Builds the fields and body of a version query and turns the server's "name: value" lines into
 * the result a wizard page can show. CheckVersions looks for a newer release first, then a newer
 * test version, and only then compares the server parameters file. Numbers and addresses from the
 * answer pass through VersionField and AddressField, so a malformed value is treated like a
 * missing field.
 */
#include "quotes/VersionCheck.h"

#include "model/CharClass.h"
#include "model/Strings.h"
#include "model/VersionCode.h"
#include "model/WebAddress.h"

namespace tickora {

namespace {

struct Text {
    unsigned id;
    std::string_view text;
};

// The %s arguments are filled by position, so their order in a text must match the lists given to
// Fill in CheckVersions.
constexpr Text kTexts[] = {
    {IDS_WIZARD_UP_TO_DATE, "This copy of %s is up to date.\n\n"},
    {IDS_WIZARD_LATEST,
     "The latest %s version of %s is %s.   The version you currently have is %s.\n\n"},
    {IDS_WIZARD_SERVER_PARAMS, "the Server Parameters file"},
    {IDS_WIZARD_PRERELEASE,
     "Congratulations, you are one of the lucky few to have a pre-release version of %s!\n\n"},
    {IDS_WIZARD_CAPTION, "Software Update Wizard"},
    {IDS_WIZARD_DOWNLOAD_NOW, "Download %s %s now"},
    {IDS_WIZARD_INSTALLED,
     "The Server Parameters file has been successfully downloaded and installed.\nPlease restart "
     "Tickora for the changes to take effect."},
    {IDS_DOWNLOADING, "Downloading requested file..."},
    {IDS_VERSION_ERROR,
     "An error has occurred while retrieving version information for this product.  Please try "
     "again later."},
    {IDS_VERSION_NOT_FOUND, "Verdigon not found on server"},
    {IDS_ENTER_NUMBER_BETWEEN, "Please enter a number between %d and %d"},
    {IDS_VERSION_ERROR_FIELD, "Error: %s"},
};

std::string Shown(std::int64_t code)
{
    return FormatVersionCode(VersionCodeText(code));
}

std::string Fill(unsigned id, std::initializer_list<std::string_view> args)
{
    return SubstituteArgs(VersionString(id), args);
}

// A field whose value reads as a version code.
std::optional<std::int64_t> VersionField(const std::vector<std::string>& lines,
                                         std::string_view name)
{
    std::string value;
    if (!GetResponseField(lines, name, value))
        return std::nullopt;
    return ParseVersionAnswer(value);
}

// A field whose value is a web address; anything else from the server is no address.
std::optional<std::string> AddressField(const std::vector<std::string>& lines,
                                        std::string_view name)
{
    std::string value;
    if (!GetResponseField(lines, name, value) || !IsWebAddress(value))
        return std::nullopt;
    return value;
}

}  // namespace

std::string_view VersionString(unsigned nId)
{
    for (const Text& t : kTexts)
        if (t.id == nId)
            return t.text;
    // An unknown number gives an empty text, which Fill would pass on as an empty pattern.
    return {};
}

// The map sorts by name, so BuildVersionQueryBody writes ProductID, ProductName and Query in that
// order, whatever the order here.
std::map<std::string, std::string> VersionQueryFields(bool bFirstQuery,
                                                      std::string_view productName)
{
    return {{"Query", bFirstQuery ? "ProductInfoAuto" : "ProductInfoManual"},
            {"ProductName", std::string(productName)},
            {"ProductID", kProductId}};
}

std::string BuildVersionQueryBody(const std::map<std::string, std::string>& fields)
{
    std::string body;
    for (const auto& [name, value] : fields)
        body += name + ": " + value + "\n";
    return body;
}

// The first line with the name wins, and the name must match in case. On false, `value` is left
// unchanged.
bool GetResponseField(const std::vector<std::string>& lines, std::string_view name,
                      std::string& value)
{
    for (const std::string& line : lines) {
        // Splitting at the first colon keeps later ones in the value, so an address with its own
        // colon comes through whole.
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        if (TrimAscii(std::string_view(line).substr(0, colon)) != name)
            continue;
        value = std::string(TrimAscii(std::string_view(line).substr(colon + 1)));
        return true;
    }
    return false;
}

std::optional<std::int64_t> ParseVersionAnswer(std::string_view text)
{
    // Eight digits at most keep the value at or below 99999999, well inside 64 bits. Signs, blanks
    // and an empty text are refused.
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    std::int64_t v = 0;
    for (char c : text) {
        if (!IsAsciiDigit(c))
            return std::nullopt;
        // Shifts the digits in from the left: "104" gives 1, 10, 104.
        v = v * 10 + (c - '0');
    }
    return v;
}

VersionCheckResult CheckVersions(const std::vector<std::string>& lines, std::string_view ownCode,
                                 std::int64_t installedDat, std::string_view appName)
{
    VersionCheckResult r;
    const auto release = VersionField(lines, "ReleaseVersion");
    // Without a readable release version nothing can be compared, so the result carries only the
    // error text and `answered` is not set.
    if (!release) {
        r.text = VersionString(IDS_VERSION_ERROR);
        return r;
    }
    r.answered = true;
    const std::int64_t own = VersionCodeValue(ownCode);
    if (*release > own) {
        r.text = Fill(IDS_WIZARD_LATEST, {"release", appName, Shown(*release), Shown(own)});
        r.checkText = Fill(IDS_WIZARD_DOWNLOAD_NOW, {appName, Shown(*release)});
        // Numbered addresses take precedence over the single ReleaseURL. The loop starts at 1
        // again and ends at the first number that is missing or not an address: with 1, 2 and 4
        // present, only 1 and 2 are listed.
        if (AddressField(lines, "ReleaseURL1")) {
            for (int n = 1;; ++n) {
                const auto url = AddressField(lines, "ReleaseURL" + std::to_string(n));
                if (!url)
                    break;
                r.locations.push_back(*url);
            }
        } else if (auto url = AddressField(lines, "ReleaseURL")) {
            r.releaseAddress = *url;
        } else {
            // The newer release is still announced, but with no address there is nothing to
            // download.
            r.checkTicked = false;
            r.checkEnabled = false;
        }
    } else {
        // A test version is offered only when the release is not newer. With own 105, release 104
        // and test 106, the test version is announced.
        const auto test = VersionField(lines, "TestVersion");
        if (test && *test > own) {
            r.text = Fill(IDS_WIZARD_LATEST, {"test", appName, Shown(*test), Shown(own)});
            r.checkText = Fill(IDS_WIZARD_DOWNLOAD_NOW, {appName, Shown(*test)});
            if (auto url = AddressField(lines, "TestURL"))
                r.releaseAddress = *url;
        } else {
            // Reached when neither version is newer. An own code above the release counts as a
            // pre-release, an equal one as up to date.
            r.text =
                Fill(*release < own ? IDS_WIZARD_PRERELEASE : IDS_WIZARD_UP_TO_DATE, {appName});
            // The parameters file is compared only when the program needs no update, so one answer
            // does not offer both downloads. Its text is added after the program's.
            if (const auto dat = VersionField(lines, "DatVersion")) {
                const std::string_view name = VersionString(IDS_WIZARD_SERVER_PARAMS);
                if (*dat == installedDat) {
                    r.text += Fill(IDS_WIZARD_UP_TO_DATE, {name});
                } else if (*dat > installedDat) {
                    r.text += Fill(IDS_WIZARD_LATEST,
                                   {"release", name, Shown(*dat), Shown(installedDat)});
                    r.checkText = Fill(IDS_WIZARD_DOWNLOAD_NOW, {name, Shown(*dat)});
                    if (auto url = AddressField(lines, "DatURL"))
                        r.serverParamsAddress = *url;
                } else {
                    r.text += Fill(IDS_WIZARD_PRERELEASE, {name});
                }
            }
        }
    }
    std::string message;
    // The server's own message goes after whichever text was chosen above, but not after the error
    // text, which has returned already.
    if (GetResponseField(lines, "Message", message))
        r.text += message;
    // The check box is shown only if some address was accepted, so a newer version without one
    // appears as text alone.
    r.showCheck =
        !r.releaseAddress.empty() || !r.serverParamsAddress.empty() || !r.locations.empty();
    return r;
}

}  // namespace tickora
