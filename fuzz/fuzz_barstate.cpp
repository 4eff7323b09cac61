// fuzz-deps: tk_model
// A stored toolbar placement of any bytes: reading it never reads out of bounds, and whatever
// is accepted is usable and survives a write and a second read unchanged.
#include "model/DesktopBarState.h"

#include <cstdint>
#include <cstdlib>
#include <span>

using namespace tickora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    DesktopBarState defaults;
    defaults.state = BAR_EDGE_TOP;
    defaults.dockSize = {40, 30, 40, 30};
    defaults.floatRect = {0, 0, 200, 30};
    const BarRect screens[] = {{0, 0, 1920, 1080}, {1920, -200, 3000, 1080}};
    const std::span<const std::uint8_t> bytes(data, size);
    const DesktopBarState s = LoadBarState(bytes, defaults, screens);
    if (!IsUsableBarState(s, screens) || s.size != 48)
        std::abort();
    const auto stored = EncodeBarState(s);
    const auto again = DecodeBarState(stored, DesktopBarState{});
    if (!again || !(*again == s))
        std::abort();
    return 0;
}
