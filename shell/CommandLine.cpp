/*
 * Sorts the arguments in one pass from left to right. SwitchWord strips the dashes, and an empty
 * result marks a plain word. No argument stops the parse: unknown switches are collected with
 * their dashes in ignored.
 */
#include "shell/CommandLine.h"

#include <string_view>

namespace tickora {

namespace {

// The switch word of an argument, or empty for a plain word. A lone "-" or "--" is no switch.
std::string_view SwitchWord(std::string_view arg)
{
    // "--lan" and "-lan" both give "lan"; "---lan" gives "-lan", which matches no switch.
    if (arg.size() >= 3 && arg.substr(0, 2) == "--")
        return arg.substr(2);
    if (arg.size() >= 2 && arg[0] == '-' && arg[1] != '-')
        return arg.substr(1);
    return {};
}

}  // namespace

CAppCommandLineInfo ParseCommandLine(const std::vector<std::string>& args)
{
    CAppCommandLineInfo info;
    bool havePlain = false;
    for (const std::string& arg : args) {
        // SwitchWord returns empty for these two, so without this test a lone dash would be taken
        // as the file name.
        if (arg == "-" || arg == "--")
            continue;
        const std::string_view word = SwitchWord(arg);
        if (word.empty()) {
            // An empty argument does not use up the file's place: of "", "a" and "b", "a" is
            // opened.
            if (!havePlain && !arg.empty()) {
                havePlain = true;
                info.strFileName = arg;
                info.nShellCommand = CAppCommandLineInfo::ShellCommand::FileOpen;
            }
            continue;
        }
        if (word == "offline" || word == "stop") {
            info.bOffline = true;
        } else if (word == "dialup") {
            info.bDialup = true;
        } else if (word == "lan") {
            info.bLan = true;
        } else {
            info.ignored.emplace_back(arg);
        }
    }
    return info;
}

}  // namespace tickora
