// fuzz-deps: tk_model
// The lenient text readers over arbitrary bytes: quote pages, typed text and file lines reach
// them unchecked. Besides memory safety, a reader that reports failure must leave its output
// alone, and field splitting must lose no non-separator byte.
#include "model/TextParse.h"
#include "model/TimeUtil.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using namespace tickora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool s_tz = [] {
        setenv("TZ", "America/New_York", 1);
        tickora::ApplyZoneChange();
        return true;
    }();
    (void)s_tz;
    if (size < 1)
        return 0;
    const std::uint8_t flags = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const int offset = (flags & 0x0F) - 2;  // also a negative offset and one past short texts
    const bool bThousands = (flags & 0x10) != 0;

    double d = 1234.5;
    if (!ParseHtmlNumber(text, offset, &d, bThousands) && d != 1234.5)
        std::abort();
    int n = 77;
    if (!ParseInteger(text, offset, &n, bThousands) && n != 77)
        std::abort();

    std::tm tm{};
    tm.tm_year = 99;
    ScanDateTime(text, offset, &tm);
    std::tm md{};
    md.tm_mon = 3;
    if (!ParseMonthDay(text, offset, &md) && md.tm_mon != 3)
        std::abort();

    Time64 t = 1000000000;
    if (!ParseDate(t, text, (flags & 0x20) != 0) && t != 1000000000)
        std::abort();
    Time64 t2 = 1000000000;
    if (!ParseTime(t2, text) && t2 != 1000000000)
        std::abort();

    std::vector<std::string> fields;
    const std::string_view seps = (flags & 0x40) ? std::string_view(",\"") : "\t ";
    const int nFields = SplitFields(text, fields, seps);
    if (nFields < 1 || static_cast<size_t>(nFields) != fields.size())
        std::abort();
    size_t nKept = 0;
    for (const auto& f : fields) {
        if (f.find_first_of(seps) != std::string::npos)
            std::abort();
        nKept += f.size();
    }
    size_t nNonSep = 0;
    for (char c : text)
        nNonSep += seps.find(c) == std::string_view::npos;
    if (nKept != nNonSep)
        std::abort();

    const int nQuoted = ExtractQuotedFields(text, fields);
    if (nQuoted < 0 || static_cast<size_t>(nQuoted) != fields.size())
        std::abort();
    GetMonthIndex(text);
    return 0;
}
