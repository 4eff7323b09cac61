// The Server Parameters file ("tkr.dat"): reading and checking it, looking values up by section
// and key, applying the service sections to the service list, and the [System] values (the
// file's version, the history-download address template and the ticker's links).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tickora {

class CQuoteServer;
class CQuoteServerList;

inline constexpr const char* kServerParamsFileName = "tkr.dat";
inline constexpr const char* kServerParamsSystemSection = "System";
inline constexpr const char* kServerParamsVersionKey = "Version";
// A file is accepted only when its version is greater than this.
inline constexpr int kServerParamsVersionFloor = 1127999;
inline constexpr int kServerParamsMaxLinks = 20;

enum class ServerParamsError {
    None,
    Missing,      // no file in any of the places searched
    Unreadable,   // it exists but could not be read whole
    BadSize,      // shorter than 4 bytes or larger than 1 MiB
    BadChecksum,  // the CRC-32 does not match: damaged or not a Server Parameters file
    OldVersion,   // no "Version" in [System], or one of 1127999 or less
};

struct ServerParamsFile {
    ServerParamsError error = ServerParamsError::Missing;
    std::string strPath;  // the file that was read; empty when none was found
    std::string strText;  // the unscrambled text; empty unless the file is valid
    int nVersion = 0;     // the [System] "Version" as read (0 when absent)

    bool IsValid() const { return error == ServerParamsError::None; }
};

// Reads, unscrambles and checks one file.
ServerParamsFile ReadServerParamsFile(const std::string& strPath);
// Unscrambles and checks an image in memory (a download before it is saved).
ServerParamsFile CheckServerParamsImage(std::string_view image);
// Looks for "tkr.dat" in each directory in turn (empty ones are skipped): the user's data
// directory, where an update writes it, then beside the executable, then the installed share
// directory. The first valid file wins; when none is valid, the first one found tells why.
ServerParamsFile LoadServerParamsFile(const std::vector<std::string>& searchDirs);

// Installs a downloaded Server Parameters file as "tkr.dat" in dir (the user's data directory,
// the first place searched) through a temporary file and a rename. The image must pass the
// same check as a file read at start and be newer than the installed version; nothing is
// written otherwise. error says why in words for the user; empty on success.
struct ServerParamsInstall {
    bool installed = false;
    std::string error;
};
ServerParamsInstall InstallServerParams(std::string_view image, int nInstalledVersion,
                                        const std::string& dir);

// The file's lines: ended by CR LF, a lone CR or a lone LF; a break at the very end adds no
// empty line.
std::vector<std::string_view> SplitParamTextLines(std::string_view text);
// "key=value" or "key:value" at the first '=' or ':' (no trimming). False for a line shorter
// than 2 characters or without either character.
bool SplitParamLine(std::string_view line, std::string_view& key, std::string_view& value);
// The value of the first matching key in a section named exactly [section]; a section runs to
// the next line that starts with '[' and a later header of the same name continues it.
bool FindParamValue(std::string_view text, std::string_view section, std::string_view key,
                    std::string& value);

// SetParam for every line of text; returns how many non-empty lines did not split or were
// refused by SetParam.
int ApplyParamLines(CQuoteServer& server, std::string_view text);
// Applies each section named after a listed service, up to its first empty line. Unknown
// sections, lines that do not split and unknown keys are skipped without a word.
void ApplyServerParams(std::string_view text, CQuoteServerList& servers);

// The history-download address when the file gives none: "%s" symbol, "%d" days.
inline constexpr const char* kDefaultHistoryTemplate =
    "http://www.pcquote.com/pbscgi/hstdwntd?Symbol=%s&Period=%d";

struct SystemParams {
    std::string strHistoryTemplate = kDefaultHistoryTemplate;
    // "title,address" entries from "addurl0" .. "addurl19" in that order; only entries whose
    // address is an http or https address are kept.
    std::vector<std::string> links;
};

// The [System] values of a valid file; the defaults for an invalid one.
SystemParams LoadSystemParams(const ServerParamsFile& file);
// True for "title,address" with an http:// or https:// address that has a host and holds no
// blank or control character.
bool IsAcceptedLinkEntry(std::string_view entry);

}  // namespace tickora
