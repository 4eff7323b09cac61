// Whether the start of a sound file is a wave file the alert sound can play: a RIFF/WAVE file
// with uncompressed samples (integer PCM of 8, 16, 24 or 32 bits, or 32-bit float), as the
// sound output decodes them. The Price Alerts page's Test uses it to say why a file stays
// silent, and the alert falls back to the beep for such a file.
#pragma once

#include <cstddef>
#include <string_view>

namespace tickora {

enum class WaveProblem {
    None,
    NotWave,            // no RIFF/WAVE header
    UnsupportedFormat,  // compressed or an unusual sample layout
    NoSamples,          // no "fmt " or "data" chunk within the bytes looked at
};

// How many bytes of the file the check wants; the chunks before the samples are small.
inline constexpr std::size_t kWaveHeaderBytes = 64 * 1024;

// Reads only the bytes given (the start of the file); never past them.
WaveProblem CheckWaveHeader(std::string_view head);

// The user's text for a problem; empty for None.
std::string_view WaveProblemText(WaveProblem problem);

}  // namespace tickora
