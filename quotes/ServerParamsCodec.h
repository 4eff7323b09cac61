// The Server Parameters file's layout on disk: a little-endian CRC-32 of the text, then the
// text with byte i raised by byte (i mod 4) of that CRC. The program reads it; the build's
// writer tool makes it. Both use these functions, so they cannot drift apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tickora {

// An image outside these sizes is refused before anything is decoded.
inline constexpr std::size_t kServerParamsMinSize = 4;
inline constexpr std::size_t kServerParamsMaxSize = 1024 * 1024;

// The stored image of a text: check value first, then the scrambled text.
std::string ScrambleServerParams(std::string_view text);

// The text of an image whose size is within the limits and whose CRC-32 matches; nullopt
// otherwise.
std::optional<std::string> UnscrambleServerParams(std::string_view image);

// True when the image would be unscrambled (the update wizard's test of a download).
bool VerifyServerParamsData(std::string_view image);

}  // namespace tickora
