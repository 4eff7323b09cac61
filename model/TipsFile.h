// Reading the tips of the day one at a time from the tips file's text, from a remembered byte
// position. Lines that begin with a blank, a tab, a line end or ';' are skipped; at the end of
// the file reading goes on from its start. Plain C++ (the file is outside input).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tickora {

// Lines are read in pieces of at most this many characters, as a fixed line buffer reads them.
inline constexpr std::size_t kTipLineChars = 999;

struct NextTipResult {
    std::string tip;      // the tip's line, line end included
    std::size_t nextPos;  // where the following tip's search starts
};

// The first tip at or after pos (a pos past the end starts at the beginning). nullopt when a
// whole pass over the file finds no tip line at all.
std::optional<NextTipResult> ReadNextTip(std::string_view text, std::size_t pos);

}  // namespace tickora
