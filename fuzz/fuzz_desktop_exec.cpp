// fuzz-deps:
// fuzz-sources: platform/DesktopExec.cpp
// A desktop file names the browser's command: whatever its text, the command is a program and
// its arguments with the address as the last one, whole.
#include "platform/DesktopExec.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tickora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string exec = DesktopEntryExec(text);
    for (std::string_view line : {std::string_view(exec), text}) {
        const auto command = BrowserCommandFor(line, "http://a.test/x;y");
        if (command && (command->size() < 2 || command->back() != "http://a.test/x;y" ||
                        command->front().empty()))
            std::abort();
    }
    return 0;
}
