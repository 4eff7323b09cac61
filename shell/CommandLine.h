// The program's command line: a portfolio path and the switches "offline" or "stop" (start with
// updates stopped), "dialup" and "lan" (use or skip the dial-up connection for this run).
// A switch starts with '-' or "--"; '/' starts a path, not a switch, as everywhere on this
// system. Plain C++ so the rules are tested without an application object.
#pragma once

#include <string>
#include <vector>

namespace tickora {

struct CAppCommandLineInfo {
    enum class ShellCommand {
        FileNew,
        FileOpen
    };

    ShellCommand nShellCommand = ShellCommand::FileNew;
    std::string strFileName;
    bool bOffline = false;             // "offline" or "stop"
    bool bDialup = false;              // "dialup"
    bool bLan = false;                 // "lan"
    std::vector<std::string> ignored;  // switches nobody knows (Qt's own are taken before)
};

// Parses the arguments after the program name. Switch words are case-sensitive ("Offline" is
// not "offline"). The first plain word is the file to open; later plain words are ignored.
CAppCommandLineInfo ParseCommandLine(const std::vector<std::string>& args);

}  // namespace tickora
