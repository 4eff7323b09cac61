// Scrambling and checking of the Server Parameters image.
#include "quotes/ServerParamsCodec.h"

#include "model/Crc32.h"

namespace tickora {

namespace {

unsigned char KeyByte(std::uint32_t check, std::size_t i)
{
    // Byte 0 of check is the lowest, and the four repeat: with 0x11223344, i = 0 gives 0x44, i = 1
    // gives 0x33 and i = 4 gives 0x44 again.
    return static_cast<unsigned char>((check >> (8 * (i % 4))) & 0xFFu);
}

}  // namespace

std::string ScrambleServerParams(std::string_view text)
{
    const std::uint32_t check = Crc32(text);
    std::string image;
    image.reserve(text.size() + 4);
    for (std::size_t i = 0; i < 4; ++i)
        image += static_cast<char>(KeyByte(check, i));
    // The sum wraps at 256 and the subtraction in UnscrambleServerParams wraps back: 0xF0 plus
    // 0x20 is stored as 0x10, and 0x10 minus 0x20 is 0xF0 again.
    for (std::size_t i = 0; i < text.size(); ++i)
        image += static_cast<char>(static_cast<unsigned char>(text[i]) + KeyByte(check, i));
    return image;
}

std::optional<std::string> UnscrambleServerParams(std::string_view image)
{
    if (image.size() < kServerParamsMinSize || image.size() > kServerParamsMaxSize)
        return std::nullopt;
    std::uint32_t check = 0;
    for (std::size_t i = 0; i < 4; ++i)
        check |= static_cast<std::uint32_t>(static_cast<unsigned char>(image[i])) << (8 * i);
    std::string text(image.substr(4));
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) - KeyByte(check, i));
    // The CRC covers the plain text, so it can be tested only after unscrambling.
    if (Crc32(text) != check)
        return std::nullopt;
    return text;
}

bool VerifyServerParamsData(std::string_view image)
{
    return UnscrambleServerParams(image).has_value();
}

}  // namespace tickora
