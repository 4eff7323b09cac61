/*
 * Turns bytes into Base64 text and back. Encoding takes three bytes at a time as four alphabet
 * characters and fills a short last group with '='. Decoding looks each character up in a reverse
 * table built from the same alphabet, and gives up on the whole text at the first fault instead of
 * returning a partial result.
 */
#include "model/Base64.h"

#include <array>
#include <cstdint>

namespace tickora {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeDecodeTable()
{
    // A signed element type leaves room for -1, which marks bytes that are not in the alphabet;
    // '=' is one of them.
    std::array<std::int8_t, 256> t{};
    for (auto& v : t)
        v = -1;
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return t;
}
constexpr auto kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::string_view data)
{
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // Going through unsigned char keeps bytes from 0x80 up from sign-extending over the
        // neighbouring bits.
        const std::uint32_t v = (std::uint32_t(static_cast<unsigned char>(data[i])) << 16) |
                                (std::uint32_t(static_cast<unsigned char>(data[i + 1])) << 8) |
                                std::uint32_t(static_cast<unsigned char>(data[i + 2]));
        // The 24 bits are cut into four 6-bit indexes, highest first: "Man" gives 19, 22, 5 and
        // 46, so "TWFu".
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = data.size() - i;
    if (rest > 0) {
        // One or two bytes remain, and the unused low bits stay zero as Base64Decode demands: "M"
        // becomes "TQ==" and "Ma" becomes "TWE=".
        std::uint32_t v = std::uint32_t(static_cast<unsigned char>(data[i])) << 16;
        if (rest == 2)
            v |= std::uint32_t(static_cast<unsigned char>(data[i + 1])) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        if (text[i + 3] == '=')
            pad = text[i + 2] == '=' ? 2 : 1;
        if (pad > 0 && !last)
            return std::nullopt;
        std::uint32_t v = 0;
        // Only the characters before the padding are looked up, so an '=' in any other place meets
        // -1 and fails.
        for (int k = 0; k < 4 - pad; ++k) {
            const std::int8_t d = kDecode[static_cast<unsigned char>(text[i + k])];
            if (d < 0)
                return std::nullopt;
            v |= std::uint32_t(d) << (18 - 6 * k);
        }
        // Bits below the last carried byte must be zero, so each byte string has one text.
        if ((pad == 1 && (v & 0xFF) != 0) || (pad == 2 && (v & 0xFFFF) != 0))
            return std::nullopt;
        out += static_cast<char>((v >> 16) & 0xFF);
        if (pad < 2)
            out += static_cast<char>((v >> 8) & 0xFF);
        if (pad < 1)
            out += static_cast<char>(v & 0xFF);
    }
    return out;
}

}  // namespace tickora
