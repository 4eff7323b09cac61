#include "model/Strings.h"

#include <algorithm>
#include <array>

namespace tickora {

namespace {

struct StringEntry {
    unsigned nId;
    std::string_view text;
};

// Sorted by number.
constexpr std::array kStrings = {
    StringEntry{IDS_ADJUST_HISTORY_FOR_SPLIT,
                "Would you like to adjust the data in the history file(s) for the split?"},
    StringEntry{IDS_ALL_SYMBOLS, "All Symbols"},
    StringEntry{IDS_PORTFOLIO, "Portfolio"},
    StringEntry{IDS_SAVE_ENDOFDAY, "Save data for end of day?"},
    StringEntry{IDS_SYMBOL_LOCKED, "Can not perform operation; symbol %s is locked"},
    StringEntry{IDS_SELL_MORE_THAN_HELD, "Can not sell more shares than are held"},
    StringEntry{IDS_SPLIT_EXISTS, "A split entry already exists on this date."},
    StringEntry{IDS_SAVE_CHANGES, "Save changes to %s?"},
    StringEntry{IDS_UNTITLED, "Untitled"},
};

}  // namespace

std::string_view LoadString(unsigned nId)
{
    const auto it = std::lower_bound(kStrings.begin(), kStrings.end(), nId,
                                     [](const StringEntry& e, unsigned id) { return e.nId < id; });
    return it != kStrings.end() && it->nId == nId ? it->text : std::string_view{};
}

std::string SubstituteArgs(std::string_view fmt, std::initializer_list<std::string_view> args)
{
    std::string out;
    auto next = args.begin();
    for (size_t i = 0; i < fmt.size(); ++i) {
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
        if (len == 0) {
            out.push_back('%');
            continue;
        }
        if (next != args.end())
            out.append(*next++);
        i += len;
    }
    return out;
}

}  // namespace tickora
