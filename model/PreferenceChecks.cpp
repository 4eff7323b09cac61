// The Preferences pages' checks of typed values.
#include "model/PreferenceChecks.h"

#include "model/CharClass.h"
#include "model/HistoryFile.h"
#include "model/Settings.h"
#include "model/Strings.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace tickora {
namespace {

// The view is narrowed in place and no characters are copied, so the result is valid as long as
// the caller's text is. A text of blanks alone comes back empty, which both readers of numbers and
// times then refuse.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsAsciiSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsAsciiSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Digits only (an optional leading '-'), read without any locale.
bool ReadInteger(std::string_view text, long long& value)
{
    // The blanks have to go first, because from_chars does not skip them and would refuse " 5".
    text = Trim(text);
    if (text.empty())
        return false;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    // Both tests are needed: ec reports a text without a number or one too large for long long,
    // while end == last refuses a number with something behind it. "12a" reads as 12 without an
    // error, but stops one character short.
    return ec == std::errc() && end == last;
}

// One or two digits.
bool ReadClockPart(std::string_view text, int& value)
{
    // Two digits at most keep the value within 0-99, so the sum below cannot overflow. The callers
    // still have to check the hour and minute bounds.
    if (text.empty() || text.size() > 2)
        return false;
    value = 0;
    for (char c : text) {
        if (!IsAsciiDigit(c))
            return false;
        // "45" gives 0 * 10 + 4 = 4, then 4 * 10 + 5 = 45.
        value = value * 10 + (c - '0');
    }
    return true;
}

std::string Format(unsigned nId, std::initializer_list<std::string_view> args)
{
    return SubstituteArgs(LoadString(nId), args);
}

// What a path leads to on disk, as far as the history check cares. File stands for anything that
// exists and is not a directory.
enum class DirectoryState {
    Directory,
    File,
    Missing
};

// The resolved directories end in '/', which would make a file look missing.
std::string WithoutFinalSeparator(std::string path)
{
    // The size test leaves a lone "/" standing, since an empty path would no longer name the root.
    // "/data//" becomes "/data".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

DirectoryState StateOf(const std::string& dirPath)
{
    const std::string path = WithoutFinalSeparator(dirPath);
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    // A path that cannot be examined counts as missing too, so the user is asked about it and then
    // hears that creating it failed. The status follows symbolic links: a link to a directory
    // counts as a directory.
    if (ec || !fs::exists(st))
        return DirectoryState::Missing;
    return fs::is_directory(st) ? DirectoryState::Directory : DirectoryState::File;
}

// One directory text: an existing directory passes; a missing one is created after the user
// agreed (one level, as asked); anything else fails with its message.
bool EnsureHistoryDirectory(const std::string& text, const std::string& fullPath,
                            const HistoryDirectoryPrompts& prompts)
{
    switch (StateOf(fullPath)) {
    case DirectoryState::Directory:
        return true;
    case DirectoryState::File:
        prompts.tell(Format(IDS_NOT_A_DIRECTORY, {text}));
        return false;
    case DirectoryState::Missing:
        break;
    }
    // A declined question fails without a further message, as the user has just given the answer.
    if (!prompts.ask(Format(IDS_CREATE_DIRECTORY, {text})))
        return false;
    std::error_code ec;
    // create_directory also returns false, without an error, when the directory is already there.
    // Looking again lets a directory pass that appeared while the question was open. A missing
    // parent makes the call fail, since one level is created at most.
    if (!fs::create_directory(WithoutFinalSeparator(fullPath), ec) &&
        StateOf(fullPath) != DirectoryState::Directory) {
        prompts.tell(std::string(LoadString(IDS_CREATE_DIRECTORY_FAILED)));
        return false;
    }
    if (StateOf(fullPath) == DirectoryState::File) {
        prompts.tell(Format(IDS_NOT_A_DIRECTORY, {text}));
        return false;
    }
    return StateOf(fullPath) == DirectoryState::Directory;
}

}  // namespace

std::string RangeMessage(int nMin, int nMax)
{
    return "Please enter an integer between " + std::to_string(nMin) + " and " +
           std::to_string(nMax) + ".";
}

bool CheckWholeNumber(std::string_view text, int nMin, int nMax, int& value, std::string& message)
{
    // The wider type lets a text such as 3000000000 be read and then refused by the range, instead
    // of being cut down to a wrong int. Once v lies within the two int bounds, the cast below
    // loses nothing.
    long long v = 0;
    if (!ReadInteger(text, v) || v < nMin || v > nMax) {
        message = RangeMessage(nMin, nMax);
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

std::string PrecisionMessage()
{
    // The temporary string from to_string lives until the whole expression ends, so the view of it
    // in the argument list stays valid while the message is built.
    return Format(IDS_PRECISION_RANGE, {"0", std::to_string(kMaxPrecision)});
}

bool ParseTimeOfDay(std::string_view text, int& hour, int& minute)
{
    text = Trim(text);
    // The split is at the first colon. In "9:30:5" the minute part is "30:5", which is too long
    // and is refused. Blanks are allowed around the whole text but not beside the colon.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return false;
    int h = 0;
    int m = 0;
    if (!ReadClockPart(text.substr(0, colon), h) || !ReadClockPart(text.substr(colon + 1), m))
        return false;
    // No lower bound is needed, since a minus sign is not a digit and has been refused already.
    // The results are stored after this last test, so hour and minute keep their values on
    // failure.
    if (h > 23 || m > 59)
        return false;
    hour = h;
    minute = m;
    return true;
}

std::string CheckMarketHours(std::string_view openText, std::string_view closeText, int nMode,
                             MarketTimes& times)
{
    // Both texts are parsed into a local copy, so a good closing time beside a bad opening time
    // leaves the caller's times unchanged.
    MarketTimes t;
    if (!ParseTimeOfDay(closeText, t.nCloseHour, t.nCloseMin) ||
        !ParseTimeOfDay(openText, t.nOpenHour, t.nOpenMin))
        return std::string(LoadString(IDS_INVALID_TIME));
    // In other modes a pair of 00:00 passes and is stored like any other times.
    if (nMode == 2 && t.nOpenHour == 0 && t.nOpenMin == 0 && t.nCloseHour == 0 && t.nCloseMin == 0)
        return std::string(LoadString(IDS_ENTER_TIMES));
    times = t;
    return {};
}

std::string CheckProxyAddress(bool bEnabled, std::string_view host, std::string_view portText,
                              int& port, bool* pHostRefused)
{
    bool bHostRefused = false;
    // Pointing at a local flag when the caller gave none spares a null test at each later write.
    // The flag is true during the host checks and turns false before the port is read, so it is
    // false on success as well.
    if (!pHostRefused)
        pHostRefused = &bHostRefused;
    *pHostRefused = true;
    // The unsigned type matters: where char is signed, bytes from 0x80 up would be negative,
    // compare below the blank and be refused. This loop also runs while the proxy is off.
    for (unsigned char c : host) {
        if (c <= ' ' || c == 0x7F)
            return "Enter a proxy host name without blanks or control characters.";
    }
    if (bEnabled && host.empty())
        return "Enter the name of the proxy host.";
    *pHostRefused = false;
    std::string message;
    int value = 0;
    // The lower bound follows bEnabled: port 0 passes while the proxy is off and is refused once
    // it is on.
    if (!CheckWholeNumber(portText, bEnabled ? 1 : 0, 65535, value, message))
        return message;
    port = value;
    return {};
}

bool CheckHistoryDirectories(const HistoryDirectoryInput& in,
                             const HistoryDirectoryPrompts& prompts)
{
    if (!in.bLogging)
        return true;
    if (in.strIntraday.empty() || in.strEndOfDay.empty()) {
        prompts.tell(std::string(LoadString(IDS_ENTER_DIRECTORY)));
        return false;
    }
    // Comparisons and disk access use these resolved paths, while questions and messages about
    // creating a directory quote the text as the user typed it.
    const std::string intraday = MakeHistoryDirectory(in.strIntraday, in.strDataDirectory);
    const std::string endOfDay = MakeHistoryDirectory(in.strEndOfDay, in.strDataDirectory);
    const std::string dataRoot = MakeHistoryDirectory({}, in.strDataDirectory);

    // Refusals first: a directory that may not be used is not worth creating. The purge deletes
    // the intraday files in its directory, so none of these may be shared.
    for (const std::string* dir : {&intraday, &endOfDay}) {
        if (IsSameDirectory(*dir, in.strProgramDirectory)) {
            prompts.tell(std::string(LoadString(IDS_HISTORY_IS_PROGRAM_DIR)));
            return false;
        }
        if (IsSameDirectory(*dir, dataRoot)) {
            prompts.tell(std::string(kHistoryDataRootText));
            return false;
        }
    }
    if (IsSameDirectory(intraday, endOfDay)) {
        prompts.tell(std::string(kHistorySameDirectoryText));
        return false;
    }
    // The intraday directory comes first, and if it fails the user is not asked about the other
    // one. An intraday directory created here stays on disk even when the end-of-day one then
    // fails.
    return EnsureHistoryDirectory(in.strIntraday, intraday, prompts) &&
           EnsureHistoryDirectory(in.strEndOfDay, endOfDay, prompts);
}

}  // namespace tickora
