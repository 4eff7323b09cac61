#include "model/Crc32.h"

#include <array>

namespace tickora {

namespace {

constexpr std::array<std::uint32_t, 256> MakeTable()
{
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[i] = c;
    }
    return t;
}
// Built at compile time, so there is no first-use initialisation to race or forget.
constexpr auto kTable = MakeTable();

}  // namespace

std::uint32_t Crc32(std::string_view data)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : data)
        crc = (crc >> 8) ^ kTable[(crc ^ static_cast<unsigned char>(ch)) & 0xFF];
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace tickora
