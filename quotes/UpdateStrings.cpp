// String table of the update machinery; sorted by number.
#include "quotes/UpdateStrings.h"

#include <algorithm>
#include <array>

namespace tickora {

namespace {

// Looks up the update machinery's texts by number in a constant table, using a binary search that
// depends on the table's order. Numbers missing from the table are passed on to LoadString.
struct Entry {
    unsigned nId;
    std::string_view text;
};

// Insert new entries at their place by number. Texts with %s are patterns whose arguments the
// caller fills in, as FailRequest does with the connect host, so a changed text must keep its
// placeholders.
constexpr std::array kTexts = {
    Entry{139, "Enter authentication for %s:"},
    Entry{157, "Waiting for network to start..."},
    Entry{172, "Dial-Up Networking"},
    Entry{176, "Authentication Required"},
    Entry{194, "Skipping authorization for %s, retry request"},
    Entry{502, "Authentication required for %s"},
    Entry{503, "Unknown authentication type '%s'"},
    Entry{528, "Inactivity timeout; closing dial-up connection."},
    Entry{529, "Server returned invalid response"},
    Entry{800, "Opening communications port"},
    Entry{801, "Communications port opened"},
    Entry{802, "Connecting to device"},
    Entry{803, "Connected to device"},
    Entry{804, "All devices connected"},
    Entry{805, "Starting authentication"},
    Entry{806, "Authentication notify"},
    Entry{807, "Authentication retry"},
    Entry{808, "Callback requested"},
    Entry{809, "Change password requested"},
    Entry{810, "Projection phase started"},
    Entry{811, "Link speed calculation"},
    Entry{812, "Authentication acknowledged"},
    Entry{813, "Reauthenticatation started"},
    Entry{814, "Authenticated"},
    Entry{815, "Preparation for callback"},
    Entry{816, "Waiting for modem reset"},
    Entry{817, "Waiting for callback"},
    Entry{818, "Interactive"},
    Entry{819, "Retry authentication"},
    Entry{820, "Callback set by caller"},
    Entry{821, "Password expired"},
    Entry{822, "Disconnected"},
    Entry{823, "Connected"},
    Entry{824, "Undefined error"},
    Entry{825, "Starting authentication"},
    Entry{826, "Callback complete"},
    Entry{827, "Logging on to the network"},
    Entry{1001, "Connecting to %s..."},
    Entry{1002, "Sending request..."},
    Entry{1003, "Received %s..."},
    Entry{1004, "Looking up %s..."},
    Entry{1005, "Unable to connect to %s."},
    Entry{1006, "Unable to send request to %s."},
    Entry{1007, "Request sent; waiting for response..."},
    Entry{1008, "Request timed out."},
    Entry{1014, "Server error: \"Object not found\""},
    Entry{1015, "Stopped"},
    Entry{1016, "Sending request..."},
    Entry{1017, "Receive data failed"},
    Entry{57345, "Idle"},
};

// An entry out of order stops the build, where the binary search could otherwise miss texts at run
// time. Equal neighbours pass this test, and the search would then return the first of them.
static_assert(std::is_sorted(kTexts.begin(), kTexts.end(),
                             [](const Entry& a, const Entry& b) { return a.nId < b.nId; }));

}  // namespace

std::string_view UpdateString(unsigned nId)
{
    // The search gives the first entry not below nId, which need not be a match: 1009 lands on
    // 1014, and a number above 57345 reaches the end. Hence both tests before the text is used.
    // Table texts are literals, so the returned view stays valid.
    const auto it = std::lower_bound(kTexts.begin(), kTexts.end(), nId,
                                     [](const Entry& e, unsigned id) { return e.nId < id; });
    if (it != kTexts.end() && it->nId == nId)
        return it->text;
    return LoadString(nId);
}

}  // namespace tickora
