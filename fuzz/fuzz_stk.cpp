// fuzz-deps: tk_model
// The .stk reader on arbitrary bytes: it must never read out of bounds or allocate from a
// forged count; a refused file leaves the document empty; an accepted one is written back,
// read again and written to the same bytes.
#include "model/DocumentFile.h"
#include "model/QuotewellDoc.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace tickora;

namespace {

bool IsEmpty(const CQuotewellDoc& doc)
{
    return doc.GetSymbolCount() == 0 && doc.GetTransactionCount() == 0 &&
           doc.GetCategories().empty() && doc.GetViewProfileCount() == 0 &&
           doc.m_strCredentials.empty() && doc.m_strExportFile.empty() &&
           doc.m_nCurrentView == VIEW_ALL_SYMBOLS && doc.m_dwReserved == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view image(reinterpret_cast<const char*>(data), size);
    CQuotewellDoc doc;
    std::string error;
    // No credentials port: a guarded file is refused like a cancelled prompt.
    if (!OpenStkImage(doc, image, &error)) {
        if (!IsEmpty(doc))
            std::abort();
        return 0;
    }
    std::string why;
    const auto written = WriteStkImage(doc, &why);
    if (!written)
        return 0;  // e.g. a converted time that does not fit; nothing was written
    CQuotewellDoc again;
    if (!ReadStkImage(again, *written).bOk)
        std::abort();
    const auto rewritten = WriteStkImage(again);
    if (!rewritten || *rewritten != *written)
        std::abort();
    return 0;
}
