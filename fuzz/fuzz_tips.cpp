// fuzz-deps: tk_model
// Any tips file from any remembered position: the search ends, a tip is never a skipped line,
// and walking tip by tip always moves on.
#include "model/TipsFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

using namespace tickora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    std::size_t pos = (static_cast<std::size_t>(data[0]) << 8 | data[1]) % (size + 8);
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    for (int i = 0; i < 8; ++i) {
        const auto tip = ReadNextTip(text, pos);
        if (!tip)
            return 0;
        if (tip->tip.empty() || tip->tip.size() > kTipLineChars ||
            std::memchr(" \t\r\n;", tip->tip[0], 5))
            std::abort();
        if (tip->nextPos == 0 || tip->nextPos > text.size())
            std::abort();
        pos = tip->nextPos;
    }
    return 0;
}
