// The common reflected CRC-32 (ISO-HDLC, as zlib and PNG use it), for checking the Server
// Parameters file and its downloaded copies.
#pragma once

#include <cstdint>
#include <string_view>

namespace tickora {

std::uint32_t Crc32(std::string_view data);

}  // namespace tickora
