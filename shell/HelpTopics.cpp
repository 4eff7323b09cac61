/*
 * Turns a help request into the form the viewer takes, then into an anchor of the help file.
 * RemapHelpRequest folds ranges and picks the command; HelpTopicAnchor reads its result, taking
 * Quick Start's topic out of the macro.
 */
#include "shell/HelpTopics.h"

#include "model/Strings.h"

#include <cstdio>

namespace tickora {

namespace {
constexpr unsigned kSortFirst = 0x180E8, kSortLast = 0x1811A;          // commands 33000-33050
constexpr unsigned kCategoryFirst = 0x1814C, kCategoryLast = 0x182DC;  // commands 33100-33500
constexpr unsigned kTechSupport = 0x18050;                             // 32848
constexpr unsigned kQuickStart = 0x18073;                              // 32883
}  // namespace

HelpRequest RemapHelpRequest(unsigned context, unsigned command)
{
    // Context 0x18100 lies in the sort range, becomes 0x180E8, turns into a pop-up below and ends
    // as anchor HID_180E8.
    if (context >= kSortFirst && context <= kSortLast)
        context = kSortFirst;
    else if (context >= kCategoryFirst && context <= kCategoryLast)
        context = kCategoryFirst;

    HelpRequest r{command, context, {}};
    if (command == HELP_CONTEXT && context >= 0x10000 && context <= 0x1FFFF &&
        context != kTechSupport && context != kQuickStart)
        r.command = HELP_CONTEXTPOPUP;
    if (r.command == HELP_CONTEXT && context == kQuickStart) {
        r.command = HELP_COMMAND;
        r.macro =
            SubstituteArgs("JI(\"%s>%s\",\"%s\")", {"tkr.hlp", "proc", "HID_HELP_QUICKSTART"});
    }
    return r;
}

std::string HelpTopicAnchor(const HelpRequest& r)
{
    if (r.command == HELP_COMMAND) {
        // The topic is the macro's last quoted argument.
        const auto end = r.macro.rfind('"');
        // With no quote found, end is npos and is passed on, so the result is empty.
        const auto start = end == std::string::npos ? end : r.macro.rfind('"', end - 1);
        if (start != std::string::npos)
            return r.macro.substr(start + 1, end - start - 1);
        return {};
    }
    // These show the contents, whatever the other field holds.
    if (r.command == HELP_FINDER || r.context == 0)
        return {};
    if (r.context == kTechSupport)
        return "HID_HELP_TECHSUPPORT";
    char buf[24];
    std::snprintf(buf, sizeof buf, "HID_%05X", r.context);
    return buf;
}

}  // namespace tickora
