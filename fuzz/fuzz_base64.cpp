// fuzz-deps: tk_model
// Base64 decoding of arbitrary text must never read out of bounds, and whatever it accepts
// must encode back to the same text.
#include "model/Base64.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tickora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto plain = Base64Decode(text)) {
        if (Base64Encode(*plain) != text)
            std::abort();
    }
    return 0;
}
