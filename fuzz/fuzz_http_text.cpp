// fuzz-deps: tk_quotes tk_model
// The header-end and Content-Length readers on arbitrary bytes: the end is always inside the
// data and just after an empty line (CR LF, LF or a lone CR), a length is only read from a complete header, and an
// answer is complete by its length exactly when that many body bytes have arrived.
#include "quotes/UpdateHttpText.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tickora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t end = FindHeaderEnd(text);
    const auto length = ContentLength(text);
    if (end == std::string_view::npos) {
        if (ResponseCompleteByLength(text))
            std::abort();
    } else {
        // Just after an empty line: a line end (CR LF, LF or CR) right after another or at
        // the very start.
        auto isEnd = [](char c) { return c == '\r' || c == '\n'; };
        if (end > size || end < 1 || !isEnd(text[end - 1]))
            std::abort();
        std::size_t lineEnd = end - 1;
        if (text[lineEnd] == '\n' && lineEnd > 0 && text[lineEnd - 1] == '\r')
            --lineEnd;
        if (lineEnd > 0 && !isEnd(text[lineEnd - 1]))
            std::abort();
        if (length) {
            const bool complete = size - end >= *length;
            if (ResponseCompleteByLength(text) != complete)
                std::abort();
        }
    }
    if (auto value = FindHeaderValue(text, "Content-Length"))
        (void)value->size();
    (void)HeaderLines(text);
    return 0;
}
