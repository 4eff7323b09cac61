// fuzz-deps:
// fuzz-sources: platform/NmcliOutput.cpp
// nmcli's terse connection list as it arrives: every entry has a name, and a line's fields,
// escaped back, read the same again.
#include "platform/NmcliOutput.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace tickora;

namespace {

std::string Escape(const std::string& field)
{
    std::string out;
    for (char c : field) {
        if (c == ':' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const NmcliConnection& c : ParseNmcliConnections(text)) {
        if (c.name.empty())
            std::abort();
    }
    const std::string_view line = text.substr(0, text.find('\n'));
    const auto fields = SplitNmcliTerseLine(line);
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i)
        joined += (i ? ":" : "") + Escape(fields[i]);
    if (SplitNmcliTerseLine(joined) != fields)
        std::abort();
    return 0;
}
