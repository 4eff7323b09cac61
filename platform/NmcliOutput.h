// Reading nmcli's terse output ("-t"): fields split at ':' with '\' escaping the next byte.
// Plain C++, so the reader can be fuzzed without Qt; the dial-up service and its pages use it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tickora {

std::vector<std::string> SplitNmcliTerseLine(std::string_view line);

// One line of "nmcli -t -f NAME,TYPE,STATE connection show": missing fields stay empty.
struct NmcliConnection {
    std::string name;
    std::string type;
    std::string state;
};

// Every connection with a name, in nmcli's order; blank lines, lines without a name and the
// white space around a line are skipped, a CR before the LF is dropped.
std::vector<NmcliConnection> ParseNmcliConnections(std::string_view output);

}  // namespace tickora
