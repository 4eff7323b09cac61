// Printf-like filling of untrusted formats without printf.
#include "quotes/SafeFormat.h"

namespace tickora {

std::string SafeFormat(std::string_view format, std::initializer_list<FormatArg> args)
{
    std::string out;
    AppendSafeFormat(out, format, args);
    return out;
}

void AppendSafeFormat(std::string& out, std::string_view format,
                      std::initializer_list<FormatArg> args)
{
    out.reserve(out.size() + format.size());
    auto next = args.begin();
    size_t i = 0;
    while (i < format.size()) {
        const size_t pct = format.find('%', i);
        if (pct == std::string_view::npos || pct + 1 >= format.size()) {
            out.append(format.substr(i));
            break;
        }
        out.append(format.substr(i, pct - i));
        const char conv = format[pct + 1];
        i = pct + 2;
        if (conv == '%') {
            out += '%';
            continue;
        }
        if (conv != 's' && conv != 'd' && conv != 'c') {
            // Not ours: the '%' stays and the following text is copied as it is.
            out += '%';
            i = pct + 1;
            continue;
        }
        if (next == args.end()) {
            out.append(format.substr(pct, 2));
            continue;
        }
        const FormatArg& arg = *next++;
        using Kind = FormatArg::Kind;
        if (conv == 's' && arg.kind() == Kind::Text)
            out.append(arg.text());
        else if (conv == 'd' && arg.kind() != Kind::Text)
            out.append(std::to_string(arg.number()));
        else if (conv == 'c' && arg.kind() != Kind::Text) {
            // A NUL ends the text, as it ends a C string: never embed one.
            const char c = static_cast<char>(static_cast<unsigned>(arg.number()) & 0xFFu);
            if (c != '\0')
                out += c;
        } else
            out.append(format.substr(pct, 2));
    }
}

}  // namespace tickora
