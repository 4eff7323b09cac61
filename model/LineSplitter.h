// Cutting a text into lines: LF or CR LF, a last line without a line break counts too.
#pragma once

#include <cstddef>
#include <string_view>

namespace tickora {

// Calls f(line) for every line of text, without its LF and a CR before it.
template <class F>
void ForEachLine(std::string_view text, F&& f)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos)
            eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        f(line);
    }
}

}  // namespace tickora
