/*
 * Finds fixed texts by number in a table built into the program and fills their places with
 * ready-made strings. LoadString hands out a view of a literal, which can serve as the format for
 * SubstituteArgs; that function builds a new string from it. Neither changes any shared state, so
 * calls may come in any order.
 */
#include "model/Strings.h"

#include <algorithm>
#include <array>

namespace tickora {

namespace {

struct StringEntry {
    // The search key: LoadString's binary search works only while these ascend through the table,
    // so a new text belongs at its number's place, not at the end.
    unsigned nId;
    // Views a string literal, which lives as long as the program, so it can be returned without a
    // copy.
    std::string_view text;
};

// Sorted by number.
constexpr std::array kStrings = {
    StringEntry{IDS_ADJUST_HISTORY_FOR_SPLIT,
                "Would you like to adjust the data in the history file(s) for the split?"},
    StringEntry{IDS_CONFIRM_SYMBOL_DELETE,
                "Are you sure you want to delete the selected stock symbol(s)?"},
    StringEntry{IDS_CONFIRM_SYMBOL_RENAME,
                "Are you sure you want to rename the selected stock symbol?"},
    StringEntry{IDS_PROPERTIES, "Properties"},
    StringEntry{IDS_INTRADAY_DIR, "intraday"},
    StringEntry{IDS_ENDOFDAY_DIR, "endofday"},
    StringEntry{IDS_TRANSACTION_DATE, "%m/%d/%y"},
    StringEntry{IDS_CREATE_DIRECTORY, "Directory '%s' does not exist.  Create it?"},
    StringEntry{IDS_ALL_SYMBOLS, "All Symbols"},
    StringEntry{IDS_PORTFOLIO, "Portfolio"},
    StringEntry{IDS_PRINT_DATE, "%a %b %d, %Y   %H:%M"},
    StringEntry{IDS_SAVE_ENDOFDAY, "Save data for end of day?"},
    StringEntry{IDS_MULTIPLE_SYMBOLS, "(Multiple Symbols)"},
    StringEntry{IDS_DELETE_TRANSACTIONS,
                "Are you sure you want to delete the selected transaction(s)?"},
    StringEntry{IDS_HISTORY_RANGE, "Define History Range"},
    StringEntry{IDS_HISTORY_FILE_FOR, "%s file for %s"},
    StringEntry{IDS_DELETE_HISTORY_FILES,
                "Would you like to delete the history files for the symbol(s)?"},
    StringEntry{IDS_SYMBOL_LOCKED, "Can not perform operation; symbol %s is locked"},
    StringEntry{IDS_PRECISION_RANGE, "Precision must be between %d and %d digits."},
    StringEntry{IDS_SEARCH_NOT_FOUND, "Search string not found"},
    StringEntry{IDS_INVALID_TIME, "Invalid time value entered"},
    StringEntry{IDS_ENTER_TIMES, "Enter start and stop times"},
    StringEntry{IDS_ENTER_FILENAME, "Enter filename"},
    StringEntry{IDS_INVALID_FILENAME, "Invalid character(s) in filename"},
    StringEntry{IDS_ENTER_DIRECTORY, "Enter directory name"},
    StringEntry{IDS_CREATE_DIRECTORY_FAILED, "Could not create directory"},
    StringEntry{IDS_NOT_A_DIRECTORY, "File '%s' is not a directory"},
    StringEntry{IDS_SELL_MORE_THAN_HELD, "Can not sell more shares than are held"},
    StringEntry{IDS_NO_DIALUP_ENTRY, "No Dial-Up Service Selected"},
    StringEntry{IDS_HISTORY_IS_PROGRAM_DIR,
                "History directory must be different from application directory."},
    StringEntry{IDS_SPLIT_EXISTS, "A split entry already exists on this date."},
    StringEntry{IDS_PREFERENCES, "Preferences"},
    StringEntry{IDS_PRINT_PAGE, "Page %d of %d"},
    StringEntry{IDS_SAVE_CHANGES, "Save changes to %s?"},
    StringEntry{IDS_UNTITLED, "Untitled"},
};

}  // namespace

std::string_view LoadString(unsigned nId)
{
    const auto it = std::lower_bound(kStrings.begin(), kStrings.end(), nId,
                                     [](const StringEntry& e, unsigned id) { return e.nId < id; });
    // The search stops at the first number not below nId, which may be a neighbour: 131 lands on
    // 132, so only an exact match counts.
    return it != kStrings.end() && it->nId == nId ? it->text : std::string_view{};
}

std::string SubstituteArgs(std::string_view fmt, std::initializer_list<std::string_view> args)
{
    std::string out;
    auto next = args.begin();
    for (size_t i = 0; i < fmt.size(); ++i) {
        // A '%' at the very end is copied as it stands. Past this test rest has at least one
        // character, so rest[0] is valid.
        if (fmt[i] != '%' || i + 1 >= fmt.size()) {
            out.push_back(fmt[i]);
            continue;
        }
        const std::string_view rest = fmt.substr(i + 1);
        size_t len = 0;
        if (rest[0] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        if (rest[0] == 's' || rest[0] == 'd' || rest[0] == 'u')
            len = 1;
        else if (rest.substr(0, 2) == "ld")
            len = 2;
        // Not a place to fill: the '%' is copied here and the next round copies the letter after
        // it, so "%m" stays unchanged and uses up no argument.
        if (len == 0) {
            out.push_back('%');
            continue;
        }
        // Arguments left over when fmt ends are ignored.
        if (next != args.end())
            out.append(*next++);
        // Skips the letters of the place; the loop's own ++i passes the '%'. For "%ld" starting at
        // 5, i becomes 7 and then 8.
        i += len;
    }
    return out;
}

}  // namespace tickora
