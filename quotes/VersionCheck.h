// The exchange with the version server, without the sockets: the form the query posts, the
// fields read from the answer, and what the update wizard concludes from them (the results
// text, the download offer and its addresses). The answer comes from outside: a version that
// does not read as a version code counts as no answer, and only web addresses are offered.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tickora {

inline constexpr const char* kVersionServerPath = "/cgi-bin/vdgn.cgi";
inline constexpr const char* kProductId = "TKR";

// The query's fields: "Query" (ProductInfoAuto for the first query ever, else
// ProductInfoManual), "ProductName" and "ProductID".
std::map<std::string, std::string> VersionQueryFields(bool bFirstQuery,
                                                      std::string_view productName);
// The POST body: a "name: value" line, ended by a bare LF, for each field.
std::string BuildVersionQueryBody(const std::map<std::string, std::string>& fields);

// The value of the first answer line (header lines included) whose key, the text before its
// first ':' trimmed of white space, equals name exactly; the value is the rest, trimmed.
// False, and value unchanged, when no line has that key.
bool GetResponseField(const std::vector<std::string>& lines, std::string_view name,
                      std::string& value);

// A version code as the server sends it: one to eight digits, nothing else (blanks around are
// trimmed already). nullopt for anything else.
std::optional<std::int64_t> ParseVersionAnswer(std::string_view text);

// What the second wizard page shows after a query.
struct VersionCheckResult {
    bool answered = false;  // a "ReleaseVersion" that reads as a code
    std::string text;       // the results text
    std::string checkText;  // the download offer's text; empty: none made
    bool checkTicked = true;
    bool checkEnabled = true;
    bool showCheck = false;
    std::vector<std::string> locations;  // release addresses to choose from (first selected)
    std::string releaseAddress;          // opened in the browser
    std::string serverParamsAddress;     // downloaded and installed
};

// ownCode: the program's code ("02218000"); installedDat: the installed Server Parameters
// file's version number; appName: the program's name as shown.
VersionCheckResult CheckVersions(const std::vector<std::string>& answerLines,
                                 std::string_view ownCode, std::int64_t installedDat,
                                 std::string_view appName);

// The texts of the exchange and the wizard, by their string-table numbers.
enum : unsigned {
    IDS_WIZARD_UP_TO_DATE = 206,
    IDS_WIZARD_LATEST = 207,
    IDS_WIZARD_SERVER_PARAMS = 208,
    IDS_WIZARD_PRERELEASE = 209,
    IDS_WIZARD_CAPTION = 210,
    IDS_WIZARD_DOWNLOAD_NOW = 212,
    IDS_WIZARD_INSTALLED = 213,
    IDS_DOWNLOADING = 216,
    IDS_VERSION_ERROR = 538,
    IDS_VERSION_NOT_FOUND = 540,
    IDS_ENTER_NUMBER_BETWEEN = 541,
    IDS_VERSION_ERROR_FIELD = 0x10000,  // "Error: %s", no number of its own
};
std::string_view VersionString(unsigned nId);

}  // namespace tickora
