// fuzz-deps: tk_model
// The history-file reader on arbitrary text, with the separators the program uses, with and
// without merging days: no out-of-bounds read, no undefined behaviour, merged days never
// produce more records than lines.
#include "model/HistoryFile.h"
#include "model/TimeUtil.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string_view>

using namespace tickora;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("TZ", "America/New_York", 1);
    tickora::ApplyZoneChange();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Time64 tNow = 882396000;  // 1997-12-17 17:00 New York
    HistoryList plain, merged;
    ParseHistoryText(text, plain, "\t", false, tNow);
    ParseHistoryText(text, merged, "\t ", true, tNow);
    HistoryList other;
    ParseHistoryText(text, other, ",\"", false, tNow);
    size_t lines = 1;
    for (char c : text)
        lines += c == '\n';
    if (plain.size() > lines || merged.size() > lines || other.size() > lines)
        std::abort();
    return 0;
}
