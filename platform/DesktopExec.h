// The command a desktop entry's Exec line gives for opening one address, as an argument vector:
// the address is always exactly one argument, so nothing in it can add options or commands.
// Plain C++ (the desktop entry's text comes from files outside the program and is fuzzed).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tickora {

// Splits an Exec value by the desktop entry rules: blanks separate arguments, double quotes
// group, and inside quotes a backslash escapes '"', '`', '$' and '\'. nullopt for an unclosed
// quote or an empty command.
std::optional<std::vector<std::string>> SplitDesktopExec(std::string_view exec);

// The program and its arguments that open `address`: the arguments up to the first one holding
// a file or address field code (%u %U %f %F), then the address; without such a code, every
// argument and then the address. Other field codes are dropped and "%%" is a '%'.
std::optional<std::vector<std::string>> BrowserCommandFor(std::string_view exec,
                                                          std::string_view address);

// The Exec value of the [Desktop Entry] group of a desktop file's text; empty when it has none.
std::string DesktopEntryExec(std::string_view desktopFile);

}  // namespace tickora
