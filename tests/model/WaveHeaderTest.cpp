// The wave header check: what the alert sound can play, and why another file stays silent.
#include "model/WaveHeader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace tickora;

namespace {

// Writes the low byte first, as RIFF stores its numbers little-endian: 22050 is 0x5622 and goes
// out as 0x22 0x56. Put32 builds on this by writing its low half first.
void Put16(std::string& s, std::uint16_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, std::uint32_t v)
{
    Put16(s, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(s, static_cast<std::uint16_t>(v >> 16));
}
// The size field holds the length of the body without its pad byte. "odd" gives the size 3 but
// takes four bytes after the chunk head, so a reader has to round up to find the next chunk.
std::string Chunk(const std::string& id, const std::string& body)
{
    std::string s = id;
    Put32(s, static_cast<std::uint32_t>(body.size()));
    s += body;
    if (body.size() % 2)
        s.push_back('\0');
    return s;
}
// Builds the 16-byte format body. Byte rate and block size are derived, so Fmt(1, 8, 2) gives
// 44100 bytes a second and blocks of 2 bytes.
std::string Fmt(std::uint16_t tag, std::uint16_t bits, std::uint16_t channels = 1)
{
    std::string f;
    Put16(f, tag);
    Put16(f, channels);
    Put32(f, 22050);
    Put32(f, 22050u * channels * bits / 8);
    Put16(f, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(f, bits);
    return f;
}
std::string Riff(const std::string& chunks)
{
    // The extra 4 counts the "WAVE" tag, which lies inside the size that RIFF states.
    std::string s = "RIFF";
    Put32(s, static_cast<std::uint32_t>(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

TEST(WaveHeader, PlayableAndSilentFiles)
{
    std::string extensible = Fmt(0xFFFE, 16);
    // The 22 is the length of what follows it: 2 bytes of valid bits, 4 of channel mask and 16 of
    // sub-format (2 + 14). With the 16 basic bytes and this field the body is 40 bytes long.
    Put16(extensible, 22);
    Put16(extensible, 16);
    Put32(extensible, 0);
    Put16(extensible, 1);  // sub-format PCM
    extensible += std::string(14, '\0');
    const std::string data = Chunk("data", std::string(8, '\0'));
    struct Case {
        std::string bytes;
        WaveProblem problem;
        const char* why;
    };
    // The cut case keeps 30 bytes: 12 of RIFF head, 8 of chunk head and 10 of the 16 format bytes.
    const Case cases[] = {
        {Riff(Chunk("fmt ", Fmt(1, 16)) + data), WaveProblem::None, "16-bit PCM"},
        {Riff(Chunk("fmt ", Fmt(1, 8, 2)) + data), WaveProblem::None, "8-bit stereo"},
        {Riff(Chunk("fmt ", Fmt(3, 32)) + data), WaveProblem::None, "float"},
        {Riff(Chunk("fmt ", extensible) + data), WaveProblem::None, "extensible PCM"},
        {Riff(Chunk("LIST", "odd") + Chunk("fmt ", Fmt(1, 16)) + data), WaveProblem::None,
         "an odd-sized chunk before the format is skipped with its pad byte"},
        {Riff(Chunk("fmt ", Fmt(2, 4)) + data), WaveProblem::UnsupportedFormat, "ADPCM"},
        {Riff(Chunk("fmt ", Fmt(0x55, 0)) + data), WaveProblem::UnsupportedFormat, "MP3 inside"},
        {Riff(Chunk("fmt ", Fmt(1, 12)) + data), WaveProblem::UnsupportedFormat, "12 bits"},
        {Riff(Chunk("fmt ", Fmt(1, 16, 0)) + data), WaveProblem::UnsupportedFormat, "no channel"},
        {Riff(data), WaveProblem::NoSamples, "samples without a format"},
        {Riff(Chunk("fmt ", Fmt(1, 16))), WaveProblem::NoSamples, "a format without samples"},
        {Riff(Chunk("fmt ", Fmt(1, 16))).substr(0, 30), WaveProblem::UnsupportedFormat,
         "cut inside the format"},
        {"ID3\x03 an mp3 file", WaveProblem::NotWave, "another kind of file"},
        {"", WaveProblem::NotWave, "empty file"},
        {"RIFF\x04\0\0\0AVI ", WaveProblem::NotWave, "a RIFF file of another kind"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckWaveHeader(c.bytes), c.problem) << c.why;
        // A text must exist exactly when there is a problem, since an empty text means that the
        // file can be played.
        EXPECT_EQ(WaveProblemText(c.problem).empty(), c.problem == WaveProblem::None) << c.why;
    }
}

TEST(WaveHeader, AHugeChunkSizeEndsTheWalkInsideTheBytes)
{
    // The size claims far more than the 4 bytes left. In 32 bits the next offset, 20 + 0xFFFFFFFF,
    // would wrap to 19 and lead the walk backwards, so the size has to be held against the bytes
    // that remain.
    std::string s = Riff("LIST");
    Put32(s, 0xFFFFFFFFu);
    s += "junk";
    EXPECT_EQ(CheckWaveHeader(s), WaveProblem::NoSamples);
}

}  // namespace
