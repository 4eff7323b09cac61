/*
 * Turns a desktop entry's text and an address into an argument vector that opens the address.
 * DesktopEntryExec pulls the raw Exec value out of the text; BrowserCommandFor has
 * SplitDesktopExec undo the quoting, then strips field codes from each argument and puts the
 * address last. Because splitting comes before the address is added, blanks or quotes in the
 * address are never interpreted. The functions share no state, and a command without a program
 * name gives nullopt.
 */
#include "platform/DesktopExec.h"

namespace tickora {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (IsBlank(s.front()) || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Field codes inside one argument: the address codes say where the address goes; the others
// are left out; "%%" is a literal percent sign.
std::string StripFieldCodes(std::string_view arg, bool& holdsAddressCode)
{
    std::string out;
    for (std::size_t i = 0; i < arg.size(); ++i) {
        // A '%' that ends the argument has no code after it and stays as it is.
        if (arg[i] != '%' || i + 1 >= arg.size()) {
            out += arg[i];
            continue;
        }
        const char code = arg[++i];
        if (code == '%')
            out += '%';
        else if (code == 'u' || code == 'U' || code == 'f' || code == 'F')
            holdsAddressCode = true;
    }
    return out;
}

}  // namespace

std::optional<std::vector<std::string>> SplitDesktopExec(std::string_view exec)
{
    std::vector<std::string> args;
    std::string current;
    // inArg tells an empty quoted argument from no argument at all: a "" b gives three arguments,
    // the middle one empty.
    bool inArg = false, quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size() &&
                (exec[i + 1] == '"' || exec[i + 1] == '`' || exec[i + 1] == '$' ||
                 exec[i + 1] == '\\')) {
                current += exec[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (IsBlank(c)) {
            if (inArg)
                args.push_back(std::move(current));
            current.clear();
            inArg = false;
        } else if (c == '"') {
            quoted = inArg = true;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArg)
        args.push_back(std::move(current));
    if (args.empty() || args.front().empty())
        return std::nullopt;
    return args;
}

std::optional<std::vector<std::string>> BrowserCommandFor(std::string_view exec,
                                                          std::string_view address)
{
    auto args = SplitDesktopExec(exec);
    if (!args)
        return std::nullopt;
    std::vector<std::string> out;
    for (std::size_t i = 0; i < args->size(); ++i) {
        bool addressHere = false;
        std::string arg = StripFieldCodes((*args)[i], addressHere);
        // The argument with the code and everything after it are dropped: prog --new %u --x
        // becomes prog, --new, address.
        if (addressHere)
            break;
        // An argument that was only a dropped code, such as %i, disappears. The first one is kept
        // even when empty, so that the check below refuses it instead of running the next argument
        // as the program.
        if (!arg.empty() || i == 0)
            out.push_back(std::move(arg));
    }
    if (out.empty() || out.front().empty())
        return std::nullopt;
    out.emplace_back(address);
    return out;
}

std::string DesktopEntryExec(std::string_view file)
{
    bool inEntry = false;
    while (!file.empty()) {
        const std::size_t end = file.find('\n');
        const std::string_view line = Trim(file.substr(0, end));
        file.remove_prefix(end == std::string_view::npos ? file.size() : end + 1);
        if (!line.empty() && line.front() == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        // Only the prefix is tested here; a longer key such as ExecFoo fails the '=' test below.
        if (!inEntry || line.substr(0, 4) != "Exec")
            continue;
        const std::string_view rest = Trim(line.substr(4));
        if (!rest.empty() && rest.front() == '=')
            return std::string(Trim(rest.substr(1)));
    }
    return {};
}

}  // namespace tickora
