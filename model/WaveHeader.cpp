// RIFF/WAVE header check.
#include "model/WaveHeader.h"

#include <cstdint>

namespace tickora {
namespace {

// Format tags as they stand in the "fmt " chunk; the extensible one only says that the real tag
// follows further on.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// The caller must make sure that four bytes exist at this position. Each goes through unsigned
// char because a plain char may be signed, and a byte such as 0xFF would then spread ones over the
// higher bits.
std::uint32_t Le32(std::string_view s, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24);
}

std::uint16_t Le16(std::string_view s, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                      (static_cast<unsigned char>(s[at + 1]) << 8));
}

bool PlayableFormat(std::string_view fmt)
{
    // The last field read here, the bits per sample, takes bytes 14 and 15, so 16 bytes are the
    // least that will do.
    if (fmt.size() < 16)
        return false;
    std::uint16_t tag = Le16(fmt, 0);
    const std::uint16_t channels = Le16(fmt, 2);
    const std::uint16_t bits = Le16(fmt, 14);
    if (tag == kFormatExtensible) {
        // The sub-format's first two bytes are the plain format tag.
        if (fmt.size() < 26)
            return false;
        tag = Le16(fmt, 24);
    }
    // Bytes 4 to 7 are the sample rate; a sound without channels or with a rate of 0 cannot be
    // played.
    if (channels == 0 || Le32(fmt, 4) == 0)
        return false;
    if (tag == kFormatPcm)
        return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    return tag == kFormatFloat && bits == 32;
}

}  // namespace

// Walks the chunks until "data" turns up. In the plainest file "fmt " stands at 12 with size 16,
// its content at 20 and "data" at 36, which gives None if the format passed. Other chunks are
// skipped by their size.
WaveProblem CheckWaveHeader(std::string_view head)
{
    if (head.size() < 12 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE")
        return WaveProblem::NotWave;
    bool bFormat = false;
    std::size_t at = 12;
    // The position never passes the end, so the subtraction cannot wrap. Each round moves on by at
    // least the 8 header bytes, so even chunks of size 0 bring the walk to an end.
    while (head.size() - at >= 8) {
        const std::string_view id = head.substr(at, 4);
        const std::uint32_t size = Le32(head, at + 4);
        at += 8;
        // The size of the samples is not compared with the bytes given, as the head normally holds
        // only their start. "data" before any "fmt " counts as no samples.
        if (id == "data")
            return bFormat ? WaveProblem::None : WaveProblem::NoSamples;
        const std::size_t avail = head.size() - at;
        if (id == "fmt ") {
            // Cut to the bytes at hand, so a chunk that claims more than was read is judged by
            // what is there.
            if (!PlayableFormat(head.substr(at, size < avail ? size : avail)))
                return WaveProblem::UnsupportedFormat;
            bFormat = true;
        }
        // Chunks are padded to an even size; a size past the bytes given ends the walk.
        const std::uint64_t next = static_cast<std::uint64_t>(size) + (size & 1u);
        if (next > avail)
            break;
        at += static_cast<std::size_t>(next);
    }
    return WaveProblem::NoSamples;
}

std::string_view WaveProblemText(WaveProblem problem)
{
    switch (problem) {
    case WaveProblem::None:
        return {};
    case WaveProblem::NotWave:
        return "The file is not a wave (.wav) sound file.";
    case WaveProblem::UnsupportedFormat:
        return "The wave file uses a compressed or unusual sample format that cannot be played; "
               "save it as uncompressed PCM.";
    case WaveProblem::NoSamples:
        return "The wave file is damaged or holds no sound.";
    }
    return {};
}

}  // namespace tickora
