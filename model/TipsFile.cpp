#include "model/TipsFile.h"

namespace tickora {

std::optional<NextTipResult> ReadNextTip(std::string_view text, std::size_t pos)
{
    if (pos > text.size())
        pos = 0;
    bool wrapped = false;
    const std::size_t start = pos;
    while (true) {
        if (pos >= text.size()) {
            if (wrapped || text.empty())
                return std::nullopt;
            wrapped = true;
            pos = 0;
        }
        if (wrapped && pos >= start) {
            // Back where the search began: one full pass held no tip.
            if (start != 0 || pos > 0)
                return std::nullopt;
        }
        // One line piece: up to and including its LF, at most kTipLineChars characters.
        const std::size_t lf = text.find('\n', pos);
        std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
        if (end - pos > kTipLineChars)
            end = pos + kTipLineChars;
        const std::string_view line = text.substr(pos, end - pos);
        pos = end;
        const char first = line.front();
        if (first == ' ' || first == '\t' || first == '\n' || first == '\r' || first == ';')
            continue;
        return NextTipResult{std::string(line), pos};
    }
}

}  // namespace tickora
