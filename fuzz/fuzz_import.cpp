// fuzz-deps: tk_model tk_testfakes
// The import parsers on arbitrary text: the symbol-list import and the history imports in
// every built-in format and the "History Data" format, into a document whose symbols already
// hold history. The end-of-day directory lies under a device, where no folder can be made, so
// nothing is read from or written to disk; every question to create a symbol is answered Yes.
#include "model/ImportExport.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/TimeUtil.h"
#include "tests/fakes/DocumentFakes.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string_view>

using namespace tickora;

namespace {

bool InTimeOrder(const HistoryList& list)
{
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i - 1]->m_tTime > list[i]->m_tTime)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("TZ", "America/New_York", 1);
    tickora::ApplyZoneChange();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    static CSettings settings;
    settings.m_strAutoExportDirEndDay = "/dev/null/tickora-fuzz/eod";
    FakePrompt prompt;  // per input: it remembers every question
    prompt.defaultAnswer = PromptAnswer::Yes;
    static FakeClock clock;
    clock.now = 882396000;

    CQuotewellDoc doc;
    doc.SetSettings(&settings);
    CDocumentPorts ports;
    ports.pPrompt = &prompt;
    ports.pClock = &clock;
    doc.SetPorts(ports);
    doc.SetFileLocations("/dev/null/tickora-fuzz", "/dev/null/tickora-fuzz/bin");
    CStockInfo* msft = doc.GetSymbol(doc.AddSymbol("MSFT"));
    for (int i = 0; i < 3; ++i) {
        auto r = std::make_unique<CHistoryRecord>();
        r->m_tTime = 882396000 + i * 86400;
        msft->m_endOfDay.push_back(std::move(r));
    }

    // The first byte picks the format: 0-6 the built-in ones, 7 "History Data", 8 the list.
    const unsigned choice = data[0] % 10;
    if (choice == 8) {
        doc.ImportSymbolLines(text);
    } else if (choice == 9) {
        doc.ImportSymbolHistory(msft, text, doc.GetExportFormat(2));
    } else {
        const CExportFormat* f =
            choice < 7 ? doc.GetExportFormat(static_cast<int>(choice)) : &doc.GetHistoryFormat();
        doc.ImportHistoryLines(text, f);
    }
    for (const CStockInfo* s : doc.GetSymbols())
        if (!InTimeOrder(s->m_endOfDay))
            std::abort();
    return 0;
}
