// fuzz-deps: tk_model
// The wave header check reads a file the user picked: any bytes must give an answer without
// reading past them.
#include "model/WaveHeader.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view head(reinterpret_cast<const char*>(data), size);
    const tickora::WaveProblem p = tickora::CheckWaveHeader(head);
    if ((p == tickora::WaveProblem::None) != tickora::WaveProblemText(p).empty())
        std::abort();
    return 0;
}
