/*
 * Turns nmcli's text into records in two steps: the parser cuts the output into trimmed lines, and
 * the splitter cuts each line into unescaped fields that are moved into a connection.
 */
#include "platform/NmcliOutput.h"

namespace tickora {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::vector<std::string> SplitNmcliTerseLine(std::string_view line)
{
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A '\' that ends the line has nothing to escape and stays as it is; "a\:b:c" gives "a:b"
        // and "c".
        if (c == '\\' && i + 1 < line.size()) {
            fields.back() += line[++i];
        } else if (c == ':') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::vector<NmcliConnection> ParseNmcliConnections(std::string_view output)
{
    std::vector<NmcliConnection> out;
    while (!output.empty()) {
        const std::size_t end = output.find('\n');
        const std::string_view line = Trim(output.substr(0, end));
        // The last line may lack its LF: end is then npos, and dropping all that is left ends the
        // loop.
        output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
        if (line.empty())
            continue;
        std::vector<std::string> f = SplitNmcliTerseLine(line);
        // f[0] exists even for an empty line, as the splitter starts with one field.
        if (f[0].empty())
            continue;
        NmcliConnection c;
        c.name = std::move(f[0]);
        if (f.size() > 1)
            c.type = std::move(f[1]);
        if (f.size() > 2)
            c.state = std::move(f[2]);
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace tickora
