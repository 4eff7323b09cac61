// fuzz-deps: tk_model
// Items and replies from another program on the session bus: reading any bytes by any of the
// browser link's signatures gives one value per type code, and a quoted text the program
// sends reads back unchanged when it holds no backslash.
#include "model/DdeArgs.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace tickora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const char* const kSignatures[] = {
        "QCS,DW,DW",
        "DW,QCS",
        "DW,QCS,DW",
        "QCS,QCS,DW,DW,QCS,QCS,CS",
        "QCS,QCS",
        "DW",
        "BL",
        "DW,DW",
        "QCS,QCS,DW,QCS",
        "QCS,QCS,QCS,DW",
        "DW,DW,DW,DW,DW,DW",
    };
    for (const char* sig : kSignatures) {
        (void)ParseDdeItemArgs(text, sig);
        (void)DecodeDdeReply(text, sig);
    }
    // The quoting escapes quotes only, as browsers read it, so a backslash is left out here.
    std::string sent(text.substr(0, text.find('\0')));
    std::erase(sent, '\\');
    const auto back = ParseDdeItemArgs(EncodeDdeArgs("QCS,DW", {sent, 7u}), "QCS,DW");
    if (back.size() != 2 || DdeText(back[0]) != sent)
        std::abort();
    return 0;
}
