// The checks the Preferences pages make before they store what the user typed, free of windows
// so they are tested as tables: whole numbers within the range a field offers, times of day,
// the market-hours pair, the proxy address and the two history directories. A value that fails
// never reaches a setting, so no timer, format or index sees it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tickora {

// ---- whole numbers ----------------------------------------------------------------------------

// "Please enter an integer between nMin and nMax." for a field that offers that range.
std::string RangeMessage(int nMin, int nMax);

// The text of a number field as a whole number within [nMin, nMax] (blanks around it are
// allowed). On failure value is untouched and message names the range.
bool CheckWholeNumber(std::string_view text, int nMin, int nMax, int& value, std::string& message);

// The refusal of a precision above the bound, naming the bound the spin offers.
std::string PrecisionMessage();

// ---- times of day and market hours ------------------------------------------------------------

// "H:M" with the hour 0-23 and the minute 0-59, one or two digits each: 9:30, 09:30 and 9:5
// are times; 24:00, 12:60, 1230, 9.30 and an empty text are not.
bool ParseTimeOfDay(std::string_view text, int& hour, int& minute);

struct MarketTimes {
    int nOpenHour = 0;
    int nOpenMin = 0;
    int nCloseHour = 0;
    int nCloseMin = 0;
};

// The Updates page's check of its two time texts, in every mode: empty when they pass (times
// holds them), else the message to show. Mode 2 (during market hours) with both times 00:00 has
// no window to update in.
std::string CheckMarketHours(std::string_view openText, std::string_view closeText, int nMode,
                             MarketTimes& times);

// ---- the proxy --------------------------------------------------------------------------------

// The Proxy page's check: empty when it passes (port holds the number), else the message. A
// host never holds blanks or control characters; while the proxy is in use the host must be
// given and the port be 1-65535, while it is not both may stay as they are for later.
// pHostRefused (if given) says which of the two fields the message is about.
std::string CheckProxyAddress(bool bEnabled, std::string_view host, std::string_view portText,
                              int& port, bool* pHostRefused = nullptr);

// ---- history directories ----------------------------------------------------------------------

inline constexpr std::string_view kHistoryDataRootText =
    "History directory must be different from the data directory.";
inline constexpr std::string_view kHistorySameDirectoryText =
    "The intraday and end-of-day directories must be different.";

struct HistoryDirectoryInput {
    bool bLogging = false;
    std::string strIntraday;  // the texts as typed; relative ones lie under the data directory
    std::string strEndOfDay;
    std::string strProgramDirectory;
    std::string strDataDirectory;
};

// How the check talks to the user: a yes/no question and a message.
struct HistoryDirectoryPrompts {
    std::function<bool(const std::string& question)> ask;
    std::function<void(const std::string& message)> tell;
};

// The History page's check before it lets the user go on. With logging off everything passes.
// Otherwise both texts must be given; neither may be the program's directory or the data
// directory, nor both the same one (the daily purge deletes files there); then each must be an
// existing directory, and a missing one is created (one level) only when the user agrees.
bool CheckHistoryDirectories(const HistoryDirectoryInput& input,
                             const HistoryDirectoryPrompts& prompts);

}  // namespace tickora
