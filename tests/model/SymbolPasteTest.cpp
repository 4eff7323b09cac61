// Pasting a symbol list: every kind of line end, symbols cut at their first separator,
// duplicates counted, refused lines skipped.
#include "model/SymbolPaste.h"

#include "model/QuotewellDoc.h"
#include "tests/fakes/DocumentFakes.h"

#include <gtest/gtest.h>

using namespace tickora;

// Each case pastes one text into a fresh document, then compares the symbols it holds, in order,
// and the last text sent to the fake status port. The port has to be set before the paste, since
// the counts are read from it. NormalizeLineEnds is tested by itself on one string that mixes the
// line ends.
TEST(SymbolPaste, LineEndsOfEveryKindAndTheCountsReported)
{
    struct Case {
        const char* text;
        std::vector<std::string> symbols;  // in the document afterwards, in order
        const char* status;
    } cases[] = {
        {"IBM, Intl Business Machines\r\nIBM\r\n",
         {"IBM"},
         "Added 1 unique symbols; 1 duplicates not added"},
        {"A\nB\nC", {"A", "B", "C"}, "Added 3 unique symbols; 0 duplicates not added"},
        {"A\rB\rC\r", {"A", "B", "C"}, "Added 3 unique symbols; 0 duplicates not added"},
        {"-X\n  \n\nMSFT\tMicrosoft\n$INDU  \n",
         {"MSFT", "$INDU"},
         "Added 2 unique symbols; 0 duplicates not added"},
        {"", {}, "Added 0 unique symbols; 0 duplicates not added"},
    };
    for (const Case& c : cases) {
        CQuotewellDoc doc;
        FakeStatus status;
        CDocumentPorts ports;
        ports.pStatus = &status;
        doc.SetPorts(ports);
        PasteSymbolText(doc, c.text);
        std::vector<std::string> got;
        for (const auto& p : doc.GetSymbols())
            got.push_back(p->m_strSymbol);
        EXPECT_EQ(got, c.symbols) << c.text;
        // Even an empty paste has to report its zero counts; the fatal check keeps back() off an
        // empty list.
        ASSERT_FALSE(status.texts.empty());
        EXPECT_EQ(status.texts.back(), c.status) << c.text;
    }
}

TEST(SymbolPaste, NormalizeLineEnds)
{
    // "\r\n" becomes one line end, not two, while the blank line between c and d survives.
    EXPECT_EQ(NormalizeLineEnds("a\r\nb\rc\n\r\nd"), "a\nb\nc\n\nd");
}
