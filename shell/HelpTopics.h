// Help requests: the context ids of commands (0x10000 + command id) and the remapping of the
// sort and category ranges to one topic each, the pop-up form for command help, and the
// Quick Start topic opened in its own window. The help itself is an HTML file of topics.
#pragma once

#include <string>

namespace tickora {

enum HelpCommand : unsigned {
    HELP_CONTEXT = 0x0001,
    HELP_FINDER = 0x000B,
    HELP_COMMAND = 0x0102,
    HELP_CONTEXTPOPUP = 0x0008,
};

inline constexpr unsigned kHelpContextBase = 0x10000;
inline constexpr const char* kHelpFileName = "tkr.html";

struct HelpRequest {
    unsigned command = HELP_CONTEXT;
    unsigned context = 0;
    std::string macro;  // for HELP_COMMAND
};

// The request as it goes to the help viewer.
HelpRequest RemapHelpRequest(unsigned context, unsigned command);

// The topic (an anchor of the help file) a request shows; empty for the contents.
std::string HelpTopicAnchor(const HelpRequest& request);

}  // namespace tickora
