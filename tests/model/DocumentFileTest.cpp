// The .stk document file: the byte layout of version 12, every older version with its
// conversions, round trips, hostile files, the credentials guard and the atomic save.
#include "model/DocumentFile.h"
#include "model/Base64.h"
#include "model/StkCredentials.h"
#include "model/Strings.h"
#include "tests/model/FileTestSupport.h"
#include "tests/model/StkFixtureBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <sys/stat.h>

using namespace tickora;

using namespace filetest;

namespace {

// TEST_F needs a fixture class named like the suite. GoogleTest builds a new fixture object for
// each test. The doc, dir, ports, prompt, credentials and clock used in the tests are not declared
// here but come with the shared test support.
class DocumentFile : public FileTest {};

// Takes integers rather than a string literal, because the images are full of zero bytes, at which
// a literal converted to std::string would end. Values above 127 are narrowed to char with their
// bit pattern kept.
std::string Bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int v : b)
        s.push_back(static_cast<char>(v));
    return s;
}

// Empty means back at the starting values, not zero everywhere: the view is All Symbols and the
// seven export formats are still there. The modified flag is not part of this check, so tests that
// care about it ask separately.
bool IsEmptyDocument(const CQuotewellDoc& doc)
{
    return doc.GetSymbolCount() == 0 && doc.GetTransactionCount() == 0 &&
           doc.GetCategories().empty() && doc.GetViewProfileCount() == 0 &&
           doc.GetViewSymbolCount(VIEW_PORTFOLIO) == 0 && doc.m_strCredentials.empty() &&
           doc.m_strExportFile.empty() && doc.m_nCurrentView == VIEW_ALL_SYMBOLS &&
           doc.m_dwReserved == 0 && doc.GetExportFormatCount() == 7;
}

// Everything the file stores, compared member by member.
void ExpectSameDocument(const CQuotewellDoc& a, const CQuotewellDoc& b)
{
    // The counts are asserted before the loops that index both documents, so a shorter second list
    // stops the comparison instead of being read past its end. An ASSERT leaves only this
    // function; the calling test goes on and is still marked as failed.
    ASSERT_EQ(a.GetSymbolCount(), b.GetSymbolCount());
    for (int i = 0; i < a.GetSymbolCount(); ++i) {
        EXPECT_TRUE(a.GetSymbol(i)->IsEqual(*b.GetSymbol(i))) << a.GetSymbol(i)->m_strSymbol;
        EXPECT_EQ(a.GetSymbol(i)->m_categoryIds, b.GetSymbol(i)->m_categoryIds);
    }
    ASSERT_EQ(a.GetCategories().size(), b.GetCategories().size());
    // Walking one map is enough. The sizes are equal and ids are unique keys, so if each id of the
    // first document is found in the second, the second has no further ones.
    for (const auto& [id, c] : a.GetCategories()) {
        ASSERT_NE(b.GetCategory(id), nullptr) << id;
        EXPECT_EQ(c->m_strName, b.GetCategory(id)->m_strName);
        EXPECT_EQ(c->m_strSecond, b.GetCategory(id)->m_strSecond);
    }
    EXPECT_EQ(a.m_strExportFile, b.m_strExportFile);
    EXPECT_EQ(a.m_strCredentials, b.m_strCredentials);
    EXPECT_EQ(a.m_nCurrentView, b.m_nCurrentView);
    EXPECT_EQ(a.m_dwReserved, b.m_dwReserved);
    ASSERT_EQ(a.GetViewProfileCount(), b.GetViewProfileCount());
    for (int i = 0; i < a.GetViewProfileCount(); ++i) {
        const CColumnProfile& p = *a.GetViewProfile(i);
        const CColumnProfile& q = *b.GetViewProfile(i);
        EXPECT_EQ(p.m_strName, q.m_strName);
        EXPECT_EQ(p.m_nSortField, q.m_nSortField);
        EXPECT_EQ(p.m_bSortAscending, q.m_bSortAscending);
        ASSERT_EQ(p.GetColumnCount(), q.GetColumnCount());
        for (int c = 0; c < p.GetColumnCount(); ++c) {
            const CColumnInfo& x = *p.GetColumn(c);
            const CColumnInfo& y = *q.GetColumn(c);
            EXPECT_TRUE(x.m_nFieldId == y.m_nFieldId && x.m_bShown == y.m_bShown &&
                        x.m_strTitle == y.m_strTitle && x.m_nAlign == y.m_nAlign &&
                        x.m_nWidth == y.m_nWidth && x.m_nReserved1 == y.m_nReserved1 &&
                        x.m_nReserved2 == y.m_nReserved2)
                << p.m_strName << " column " << c;
        }
    }
    ASSERT_EQ(a.GetTransactionCount(), b.GetTransactionCount());
    for (int i = 0; i < a.GetTransactionCount(); ++i) {
        const CTransaction& x = *a.GetTransaction(i);
        const CTransaction& y = *b.GetTransaction(i);
        EXPECT_TRUE(x.m_tDate == y.m_tDate && x.m_strSymbol == y.m_strSymbol &&
                    x.m_nType == y.m_nType && x.m_dBasis == y.m_dBasis &&
                    x.m_dShares == y.m_dShares && x.m_dPrice == y.m_dPrice &&
                    x.m_dCommission == y.m_dCommission && x.m_tCreated == y.m_tCreated)
            << "transaction " << i;
    }
}

// A document with every stored member away from its default.
void FillRichDocument(CQuotewellDoc& doc)
{
    // Neighbouring members get different values, for example bid 95.4 with size 10 and ask 95.6
    // with size 20. Two fields swapped by the reader or the writer then show up in the comparison.
    CStockInfo* s = doc.GetSymbol(doc.AddSymbol("MSFT"));
    s->m_strCompany = "Microsoft";
    s->m_strNotes = "notes";
    s->m_strExchange = "NASDAQ";
    s->m_dLast = 95.5;
    s->m_dChange = -1.25;
    s->m_nTick = -1;
    s->m_dPercentChange = -1.3;
    s->m_dVolume = 1e6;
    s->m_tLastUpdate = 882396000;
    s->m_tLastTrade = -1;
    s->m_nLastTradeSize = 300;
    s->m_dOpen = 94.5;
    s->m_dOpenInterest = 3;
    s->m_dPrevClose = 96.75;
    s->m_dBid = 95.4;
    s->m_nBidSize = 10;
    s->m_dAsk = 95.6;
    s->m_nAskSize = 20;
    s->m_dHigh = 97;
    s->m_dLow = 94;
    s->m_d52WeekHigh = 99;
    s->m_d52WeekLow = 60;
    s->m_dPERatio = 25;
    s->m_dEPS = 3.8;
    s->m_dDividend = 0.5;
    s->m_dYield = 0.52;
    s->m_dAlertHigh = 100;
    s->m_dAlertLow = 80;
    s->m_nQuoteServer = 4;
    s->m_nReserved1 = 11;
    s->m_nUpdateMode = 1;
    s->m_nReserved2 = 12;
    s->m_nUpdateInterval = 5;
    s->m_bHistoryOverride = true;
    s->m_bSaveIntraday = true;
    s->m_strIntradayFile = "m-intra.txt";
    s->m_bSaveEndOfDay = false;
    s->m_strEodFile = "m-eod.txt";
    s->m_nReserved3 = 13;
    auto lot = std::make_unique<CPurchaseLot>();
    // Negative shares make this a short tranche. The TRANS_SHORT transaction added below is its
    // counterpart: same symbol, 50 shares as a positive number, same price, date and commission,
    // and the same creation stamp 880000001, by which the two are matched.
    lot->m_dShares = -50;
    lot->m_dPrice = 90;
    lot->m_tPurchaseDate = 880000000;
    lot->m_dCommission = 9.95;
    lot->m_dReserved = 0.25;
    lot->m_tCreated = 880000001;
    s->AddLot(std::move(lot));
    const std::uint16_t tech = doc.AddCategory("Tech");
    doc.AddCategory("Other");
    doc.AddToCategory(s, tech);
    CStockInfo* t = doc.GetSymbol(doc.AddSymbol("IBM"));
    // Reading replaces an empty history file name by the symbol's own, here IBM.txt. Writing that
    // name in advance keeps the round trip exact; with empty names the document read back would
    // differ from the one saved.
    t->m_strIntradayFile = "IBM.txt";
    t->m_strEodFile = "IBM.txt";
    doc.m_strExportFile = "out.csv";
    // The view number of a category is the category's id, so the id returned by AddCategory can be
    // stored directly as the current view.
    doc.m_nCurrentView = tech;
    doc.m_dwReserved = 0xDEADBEEF;
    CColumnProfile* p = doc.NewViewProfile("Tech");
    // The default columns have to be in place before the next lines, since GetColumn(3) needs a
    // fourth column to change.
    CQuotewellDoc::ApplyDefaultColumns(p);
    p->m_nSortField = 2;
    p->m_bSortAscending = false;
    p->GetColumn(3)->m_nReserved1 = 5;
    auto tr = std::make_unique<CTransaction>();
    tr->m_tDate = 880000000;
    tr->m_strSymbol = "MSFT";
    tr->m_nType = TRANS_SHORT;
    tr->m_dShares = 50;
    tr->m_dPrice = 90;
    tr->m_dCommission = 9.95;
    tr->m_tCreated = 880000001;
    doc.AddTransaction(std::move(tr));
    auto sell = std::make_unique<CTransaction>();
    // Later than the short sale's 880000000, so the list is already in date order. Reading sorts
    // transactions by date, and an unsorted list here would come back in another order and break
    // the byte comparison.
    sell->m_tDate = 881000000;
    sell->m_strSymbol = "IBM";
    sell->m_nType = TRANS_SELL;
    sell->m_dBasis = 80;
    doc.AddTransaction(std::move(sell));
    // The lot was added straight to the symbol, so the list behind the portfolio view, which is
    // derived from the lots and not stored, is built again here.
    doc.RebuildPortfolio();
}

// Every stored member of a record read with schema s against the record the fixture wrote:
// the fixture's value where the schema stores the member, the Init value where it does not.
// The values of neighbouring fields differ, so a reader that swaps two of them fails here even
// when the writer swaps them back.
void ExpectSymbolAsStored(const CStockInfo& r, const FixtureSymbol& f, int s, bool bConverted)
{
    // A freshly initialised record supplies the expected value of each member that the schema does
    // not store, so this check follows the defaults of CStockInfo instead of repeating them.
    CStockInfo init;
    init.Init();
    // One row per stored number: the first schema that has it, the value read, the fixture's value
    // and the Init value. Integers, flags and times are all widened to double, which holds 32-bit
    // values exactly, so comparing with EXPECT_EQ loses nothing.
    struct Number {
        const char* name;
        int schema;
        double got, stored, initial;
    };
    const Number numbers[] = {
        {"last price", 1, r.m_dLast, f.last, init.m_dLast},
        {"last update", 1, double(r.m_tLastUpdate), double(f.lastUpdate), 0},
        {"change", 1, r.m_dChange, f.change, init.m_dChange},
        {"volume", 1, r.m_dVolume, f.volume, init.m_dVolume},
        {"day high", 1, r.m_dHigh, f.high, init.m_dHigh},
        {"day low", 1, r.m_dLow, f.low, init.m_dLow},
        {"update mode", 10, double(r.m_nUpdateMode), double(f.updateMode),
         double(init.m_nUpdateMode)},
        {"second reserved int", 10, double(r.m_nReserved2), double(f.reserved2),
         double(init.m_nReserved2)},
        {"own interval", 10, double(r.m_nUpdateInterval), double(f.ownInterval),
         double(init.m_nUpdateInterval)},
        {"history override", 10, double(r.m_bHistoryOverride), double(f.historyOverride != 0),
         double(init.m_bHistoryOverride)},
        {"first reserved int", 10, double(r.m_nReserved1), double(f.reserved1),
         double(init.m_nReserved1)},
        {"bid size", 9, double(r.m_nBidSize), double(f.bidSize), double(init.m_nBidSize)},
        {"ask size", 9, double(r.m_nAskSize), double(f.askSize), double(init.m_nAskSize)},
        {"quote server", 9, double(r.m_nQuoteServer), double(f.serverId),
         double(init.m_nQuoteServer)},
        {"last trade", 9, double(r.m_tLastTrade), double(f.lastTrade), double(init.m_tLastTrade)},
        {"last trade size", 9, double(r.m_nLastTradeSize), double(f.lastTradeSize),
         double(init.m_nLastTradeSize)},
        {"save intraday", 7, double(r.m_bSaveIntraday), double(f.saveIntraday != 0),
         double(init.m_bSaveIntraday)},
        {"save end of day", 7, double(r.m_bSaveEndOfDay), double(f.saveEod != 0),
         double(init.m_bSaveEndOfDay)},
        {"tick", 5, double(r.m_nTick), double(f.tick), double(init.m_nTick)},
        {"P/E", 5, r.m_dPERatio, f.pe, init.m_dPERatio},
        {"EPS", 5, r.m_dEPS, f.eps, init.m_dEPS},
        {"dividend", 5, r.m_dDividend, f.dividend, init.m_dDividend},
        {"yield", 5, r.m_dYield, f.yield, init.m_dYield},
        {"percent change", 4, r.m_dPercentChange, f.pctChange, init.m_dPercentChange},
        {"open", 4, r.m_dOpen, f.open, init.m_dOpen},
        {"open interest", 4, r.m_dOpenInterest, f.openInterest, init.m_dOpenInterest},
        {"previous close", 4, r.m_dPrevClose, f.prevClose, init.m_dPrevClose},
        {"bid", 4, r.m_dBid, f.bid, init.m_dBid},
        {"ask", 4, r.m_dAsk, f.ask, init.m_dAsk},
        {"52-week high", 2, r.m_d52WeekHigh, f.hi52, init.m_d52WeekHigh},
        {"52-week low", 2, r.m_d52WeekLow, f.lo52, init.m_d52WeekLow},
        {"alert high", 2, r.m_dAlertHigh, f.alertHigh, init.m_dAlertHigh},
        {"alert low", 2, r.m_dAlertLow, f.alertLow, init.m_dAlertLow},
        {"third reserved int", 2, double(r.m_nReserved3), double(f.reserved3),
         double(init.m_nReserved3)},
    };
    // With s = 4, for example, the bid (schema 4) must equal the fixture's bid, while the P/E
    // (schema 5) must still have its Init value. A reader that took a field one schema too early
    // or too late fails on the named row.
    for (const Number& n : numbers)
        EXPECT_EQ(n.got, s >= n.schema ? n.stored : n.initial) << n.name;
    EXPECT_EQ(r.m_strNotes, s >= 9 ? f.notes : "");
    EXPECT_EQ(r.m_strExchange, s >= 9 ? f.exchange : "");
    EXPECT_EQ(r.m_strCompany, s >= 3 ? f.company : "");

    // the tranches; before schema 6 the commission and reserved places are read and dropped
    ASSERT_EQ(r.GetLotCount(), s >= 2 ? static_cast<int>(f.lots.size()) : 0);
    for (int i = 0; i < r.GetLotCount(); ++i) {
        const CPurchaseLot& l = *r.GetLot(i);
        const FixtureLot& w = f.lots[static_cast<std::size_t>(i)];
        EXPECT_EQ(l.m_dShares, w.shares) << i;
        EXPECT_EQ(l.m_dPrice, w.price) << i;
        EXPECT_EQ(l.m_tPurchaseDate, w.date) << i;
        EXPECT_EQ(l.m_dCommission, s >= 6 ? w.commission : 0) << i;
        EXPECT_EQ(l.m_dReserved, s >= 6 ? w.reserved : 0) << i;
        // A converted tranche takes the stamp of the transaction made from it.
        if (!bConverted) {
            EXPECT_EQ(l.m_tCreated, w.stamp) << i;
        }
    }
    EXPECT_EQ(r.m_categoryIds, s >= 8 ? f.categories : std::vector<std::uint16_t>{});
}

// Column numbers are unsigned in the fixture and int in the document, hence the casts. The flags
// are stored as numbers and compared as "not zero". The column count is asserted first, as the
// loop indexes both lists by it.
void ExpectProfileAsStored(const CColumnProfile& p, const FixtureProfile& f)
{
    EXPECT_EQ(p.m_strName, f.name);
    EXPECT_EQ(p.m_nSortField, f.sortField);
    EXPECT_EQ(p.m_bSortAscending, f.ascending != 0);
    ASSERT_EQ(p.GetColumnCount(), static_cast<int>(f.columns.size()));
    for (int i = 0; i < p.GetColumnCount(); ++i) {
        const CColumnInfo& c = *p.GetColumn(i);
        const FixtureColumn& w = f.columns[static_cast<std::size_t>(i)];
        EXPECT_TRUE(c.m_nFieldId == static_cast<int>(w.field) && c.m_bShown == (w.shown != 0) &&
                    c.m_strTitle == w.title && c.m_nAlign == static_cast<int>(w.align) &&
                    c.m_nWidth == static_cast<int>(w.width) &&
                    c.m_nReserved1 == static_cast<int>(w.reserved1) &&
                    c.m_nReserved2 == static_cast<int>(w.reserved2))
            << "column " << i;
    }
}

}  // namespace

// ---- the byte layout ----

TEST_F(DocumentFile, EmptyDocumentIsWrittenByteForByte)
{
    // The smallest possible image, 26 bytes. Numbers are little-endian, the symbol count takes
    // four bytes, the other counts two, and an empty string is a single zero length byte.
    const std::string expected = Bytes({12, 0, 10, 0,  // version, schema
                                        0,  0, 0,  0,  // reserved number
                                        0,  0, 0,  0,  // no symbols
                                        0,  0,         // no categories
                                        0,  0,         // export name, credentials
                                        1,  0, 0,  0,  // view id
                                        0,  0,         // no profiles
                                        0,  0,         // the ignored WORD
                                        0,  0});       // no transactions
    EXPECT_EQ(WriteStkImage(doc), expected);

    // Puts something into the document before reading, so the emptiness checked below can only
    // come from the read having cleared the earlier contents.
    doc.AddSymbol("X");
    ASSERT_TRUE(ReadStkImage(doc, expected).bOk);
    EXPECT_TRUE(IsEmptyDocument(doc));
}

TEST_F(DocumentFile, TwoCategoriesShareOneClassTag)
{
    doc.AddCategory("Tech");
    doc.AddCategory("Cash");
    // The first category carries a full class tag: FF FF, schema 1, name length 9 and the name.
    // That class becomes number 1 in the archive's table, so the second category needs only the
    // word 0x8001, the class bit 0x8000 plus that number. Each category is preceded by its id and
    // followed by its two strings, the second one empty.
    const std::string expected = Bytes({12, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0}) +
                                 Bytes({2, 0, 100, 0, 0xFF, 0xFF, 1, 0, 9, 0}) + "CCategory" +
                                 Bytes({4}) + "Tech" + Bytes({0}) + Bytes({101, 0, 0x01, 0x80}) +
                                 Bytes({4}) + "Cash" + Bytes({0}) +
                                 Bytes({0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(WriteStkImage(doc), expected);
}

TEST_F(DocumentFile, SymbolTextLengthPrefixesRoundTrip)
{
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    // Lengths up to 254 take one byte. From 255 on, FF announces a 16-bit length: 300 is 0x012C,
    // written FF 2C 01. That form ends at 65533, because the word FFFE marks wide-character
    // strings and FFFF announces a 32-bit length, which is what 65534 has to use.
    const Case cases[] = {
        {254, Bytes({0xFE})},
        {255, Bytes({0xFF, 0xFF, 0x00})},
        {300, Bytes({0xFF, 0x2C, 0x01})},
        {65533, Bytes({0xFF, 0xFD, 0xFF})},
        {65534, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0})},
    };
    for (const auto& c : cases) {
        CQuotewellDoc d;
        CStockInfo* s = d.GetSymbol(d.AddSymbol(std::string(c.length, 'A')));
        s->m_strNotes = std::string(c.length, 'n');
        const auto image = WriteStkImage(d);
        ASSERT_TRUE(image);
        // The symbol's text is the first string in the image. It follows 12 bytes: version and
        // schema (2 + 2), the reserved number (4) and the symbol count (4).
        EXPECT_EQ(image->substr(12, c.prefix.size()), c.prefix) << c.length;
        CQuotewellDoc back;
        ASSERT_TRUE(ReadStkImage(back, *image).bOk) << c.length;
        ASSERT_EQ(back.GetSymbolCount(), 1);
        EXPECT_EQ(back.GetSymbol(0)->m_strSymbol.size(), c.length);
        EXPECT_EQ(back.GetSymbol(0)->m_strNotes, s->m_strNotes);
    }
}

TEST_F(DocumentFile, RoundTripIsEqualAndSavingAgainGivesTheSameBytes)
{
    // Two comparisons are needed. The member check shows that reading restores what was set, and
    // the second image shows that nothing is reordered or filled in on the way. Equal bytes alone
    // would not reveal a member that is lost on both writing and reading.
    FillRichDocument(doc);
    const auto first = WriteStkImage(doc);
    ASSERT_TRUE(first);
    CQuotewellDoc back;
    ASSERT_TRUE(ReadStkImage(back, *first).bOk);
    ExpectSameDocument(doc, back);
    EXPECT_FALSE(back.IsModified());
    EXPECT_EQ(back.GetViewSymbolCount(VIEW_PORTFOLIO), 1);  // rebuilt after reading
    // The id is looked up in the first document and used on the second, so this also shows that
    // category ids survive the file and that the member list is rebuilt from the symbols' ids.
    EXPECT_EQ(back.GetViewSymbolCount(doc.FindCategory("Tech")), 1);
    EXPECT_EQ(WriteStkImage(back), first);
}

TEST_F(DocumentFile, SaveAndOpenThroughTheFile)
{
    FillRichDocument(doc);
    const std::string path = dir / "portfolio.stk";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(doc.IsModified());
    CQuotewellDoc back;
    back.SetPorts(ports);
    ASSERT_TRUE(back.OnOpenDocument(path));
    ExpectSameDocument(doc, back);
    EXPECT_EQ(back.GetPathName(), path);
    // Reads the file's raw bytes and compares them with an image made from the reopened document,
    // so the path through the disk must add or change nothing compared with the in-memory writer.
    EXPECT_EQ(ReadFile(path), *WriteStkImage(back));
}

// ---- every version ----

TEST_F(DocumentFile, EveryVersionOpensWithItsConversions)
{
    // A fixed time makes the stamps given during conversion predictable: the transactions made
    // from tranches below are expected to carry exactly this number.
    clock.now = 900000000;
    for (int v = 1; v <= 12; ++v) {
        SCOPED_TRACE("version " + std::to_string(v));
        // The record schema follows the document version up to 10 and then stays: version 7 has
        // schema 7, versions 11 and 12 both have schema 10. Conditions on v below concern document
        // items, those on s the contents of a record.
        const int s = v < 10 ? v : 10;
        CQuotewellDoc d;
        d.SetPorts(ports);
        // These fixtures have no credentials. If this old value survived the read, the document
        // would end up guarded by a password that belongs to another file; the check further down
        // expects it to be gone.
        d.m_strCredentials = "left over from another document";
        std::string error;
        const FixtureDocument fixture = MakeVersionFixture(v);
        ASSERT_TRUE(OpenStkImage(d, BuildFixtureDocument(fixture), &error)) << error;
        ASSERT_EQ(d.GetSymbolCount(), 3);
        const CStockInfo& m = *d.GetSymbol(0);
        const CStockInfo& cash = *d.GetSymbol(1);

        // the symbol upper-cased by "forceupper"; every other member as the fixture wrote it
        // where the record's schema stores it, and its Init value where it does not
        EXPECT_EQ(m.m_strSymbol, "MSFT");
        ExpectSymbolAsStored(m, fixture.symbols[0], s, v <= 10);
        // d: an empty name becomes the symbol's own
        EXPECT_EQ(m.m_strIntradayFile, "MSFT.txt");
        EXPECT_EQ(m.m_strEodFile, s >= 7 ? "msft-eod.txt" : "MSFT.txt");

        // document items
        EXPECT_EQ(d.m_dwReserved, v >= 2 ? 0x5eedu : 0u);
        ASSERT_EQ(d.GetCategories().size(), v >= 4 ? 2u : 0u);
        if (v >= 4) {
            EXPECT_EQ(d.GetCategory(100)->m_strName, "Tech");
            EXPECT_EQ(d.GetCategory(101)->m_strName, "Cash");
            EXPECT_EQ(d.GetCategory(101)->m_strSecond, "");
        }
        EXPECT_EQ(d.m_strExportFile, v >= 5 ? "quotes.csv" : "");
        EXPECT_EQ(d.m_nCurrentView, v >= 6 ? 100 : 1);
        EXPECT_TRUE(d.m_strCredentials.empty());  // the guard belongs to the file
        if (v >= 10) {
            ASSERT_EQ(d.GetViewProfileCount(), 1);
            ExpectProfileAsStored(*d.GetViewProfile(0), fixture.profiles[0]);
            // From version 10 on, the stored profiles are taken as they are. The fixture's one
            // does not belong to the current view, and none is made for that view, unlike in the
            // older versions handled below.
            EXPECT_EQ(d.GetCurrentViewProfile(), nullptr);
        } else {
            // The stored profiles of 8 and 9 are dropped; one is made for the current view.
            ASSERT_EQ(d.GetViewProfileCount(), 1);
            // The new profile takes the name of the current view. Versions 6 to 9 store view 100,
            // the category Tech; before version 6 no view is stored, so it is All Symbols.
            EXPECT_EQ(d.GetViewProfile(0)->m_strName, v >= 6 ? "Tech" : "All Symbols");
            EXPECT_EQ(d.GetViewProfile(0)->GetColumnCount(), 32);
            EXPECT_EQ(d.GetCurrentViewProfile(), d.GetViewProfile(0));
        }

        // tranches become transactions up to version 10, with one common stamp
        if (v >= 11) {
            ASSERT_EQ(d.GetTransactionCount(), 1);
            const CTransaction& t = *d.GetTransaction(0);
            const FixtureTransaction& f = fixture.transactions[0];
            EXPECT_TRUE(t.m_tDate == f.date && t.m_strSymbol == f.symbol &&
                        t.m_nType == static_cast<int>(f.type) && t.m_dBasis == f.basis &&
                        t.m_dShares == f.shares && t.m_dPrice == f.price &&
                        t.m_dCommission == f.commission && t.m_tCreated == f.stamp);
        } else if (s >= 2) {
            // Both transactions come from the first symbol's two tranches. The share given to the
            // cash account further down gets no transaction of its own: it would make three here,
            // and one in version 1, where none is expected.
            ASSERT_EQ(d.GetTransactionCount(), 2);
            EXPECT_EQ(d.GetTransaction(0)->m_nType, TRANS_BUY);
            EXPECT_EQ(d.GetTransaction(1)->m_nType, TRANS_SHORT);
            EXPECT_EQ(d.GetTransaction(1)->m_dShares, 10);  // |shares| of the short tranche
            EXPECT_EQ(d.GetTransaction(1)->m_dPrice, 90);
            EXPECT_EQ(d.GetTransaction(1)->m_tDate, 881000000);
            // Schema 6 is the first to keep a tranche's commission, so transactions made from
            // older records have a commission of 0.
            EXPECT_EQ(d.GetTransaction(0)->m_dCommission, s >= 6 ? 9.95 : 0);
            EXPECT_EQ(d.GetTransaction(0)->m_dBasis, 0);
            EXPECT_EQ(d.GetTransaction(0)->m_strSymbol, "MSFT");
            EXPECT_EQ(d.GetTransaction(0)->m_tCreated, 900000000);
            EXPECT_EQ(d.GetTransaction(1)->m_tCreated, 900000000);
        } else {
            EXPECT_EQ(d.GetTransactionCount(), 0);
        }

        // a cash account without shares gets one share at its balance, up to version 11,
        // and is in the portfolio list at once
        ASSERT_EQ(cash.GetLotCount(), v <= 11 ? 1 : 0);
        if (v <= 11) {
            EXPECT_EQ(cash.GetLot(0)->m_dShares, 1.0);
            EXPECT_EQ(cash.GetLot(0)->m_dPrice, 1000);
        }
        const SymbolList* portfolio = d.GetViewSymbols(VIEW_PORTFOLIO);
        // The view list may be null when the view has no symbols, so the pointer is tested before
        // the search. The list holds the document's own records, which is why comparing addresses
        // finds the account.
        const bool bCashHeld =
            portfolio && std::find(portfolio->begin(), portfolio->end(), &cash) != portfolio->end();
        EXPECT_EQ(bCashHeld, v <= 11);
        // category members rebuilt from the symbols' ids
        EXPECT_EQ(d.GetViewSymbolCount(100), s >= 8 ? 1 : 0);

        // only the profile and the transactions mark the document modified
        EXPECT_EQ(d.IsModified(), v <= 10);
    }
}

TEST_F(DocumentFile, AnOlderFilesProfileIsNamedAfterItsView)
{
    struct Case {
        std::uint32_t view;
        const char* name;
        int current;
    };
    // An unknown category id such as 150 stays the current view and only the profile name falls
    // back to All Symbols. The number 7 is neither a built-in view nor in the category range, so
    // the view itself is reset to 1.
    const Case cases[] = {
        {1, "All Symbols", 1}, {2, "Portfolio", 2},
        {101, "Cash", 101},    {150, "All Symbols", 150},  // a category id without a category
        {7, "All Symbols", 1},                             // no view id at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        // Version 9 has a stored view and stored categories, but its profiles are dropped on
        // opening, so the one profile found afterwards must have been made by the conversion.
        FixtureDocument f = MakeVersionFixture(9);
        f.viewId = c.view;
        CQuotewellDoc d;
        ASSERT_TRUE(OpenStkImage(d, BuildFixtureDocument(f), nullptr));
        ASSERT_EQ(d.GetViewProfileCount(), 1);
        EXPECT_EQ(d.GetViewProfile(0)->m_strName, c.name);
        EXPECT_EQ(d.m_nCurrentView, c.current);
    }
}

TEST_F(DocumentFile, TransactionsAndConvertedTranchesEndUpInDateOrder)
{
    FixtureDocument f = MakeVersionFixture(12);
    // The dates 300, 100, 200, 200 must come back as 100, 200, 200, 300. B1 and B2 share a date,
    // so B1 staying ahead shows that equal dates keep the order of the file.
    f.transactions = {{300, "C", 1, 0, 1, 0, 0, 0},
                      {100, "A", 1, 0, 1, 0, 0, 0},
                      {200, "B1", 1, 0, 1, 0, 0, 0},
                      {200, "B2", 1, 0, 1, 0, 0, 0}};
    ASSERT_TRUE(ReadStkImage(doc, BuildFixtureDocument(f)).bOk);
    std::vector<std::string> order;
    for (int i = 0; i < doc.GetTransactionCount(); ++i)
        order.push_back(doc.GetTransaction(i)->m_strSymbol);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B1", "B2", "C"}));

    // Tranches of an old file, newest first: the transactions are in date order, tranches of
    // one date in list order.
    FixtureDocument old = MakeVersionFixture(10);
    // The share counts 1, 2 and 3 serve as labels, and the dates are 300, 100, 300. Sorting by
    // date puts 2 first, then 1 and 3 in list order, which gives the expected 2, 1, 3.
    old.symbols[0].lots = {{1, 0, 300, 0, 0, 0}, {2, 0, 100, 0, 0, 0}, {3, 0, 300, 0, 0, 0}};
    CQuotewellDoc d;
    ASSERT_TRUE(OpenStkImage(d, BuildFixtureDocument(old), nullptr));
    std::vector<double> shares;
    for (int i = 0; i < d.GetTransactionCount(); ++i)
        shares.push_back(d.GetTransaction(i)->m_dShares);
    EXPECT_EQ(shares, (std::vector<double>{2, 1, 3}));
}

TEST_F(DocumentFile, EachConvertedTrancheFindsItsOwnTransaction)
{
    // Stored stamps of an old file (0 and one the file repeats) must not survive: editing or
    // deleting a tranche later looks its transaction up by symbol, type and stamp.
    clock.now = 900000000;
    for (int v : {9, 10}) {
        SCOPED_TRACE("version " + std::to_string(v));
        FixtureDocument old = MakeVersionFixture(v);
        // Three purchases and one short sale. The last two also share a date and the stored stamp
        // 12345, so neither could tell them apart if the stamps were taken over from the file.
        old.symbols[0].lots = {{10, 50, 880000000, 1, 0, 0},
                               {-5, 60, 881000000, 1, 0, 0},
                               {20, 55, 879000000, 1, 0, 12345},
                               {30, 52, 879000000, 1, 0, 12345}};
        CQuotewellDoc d;
        d.SetPorts(ports);
        ASSERT_TRUE(OpenStkImage(d, BuildFixtureDocument(old), nullptr));
        const CStockInfo& m = *d.GetSymbol(0);
        ASSERT_EQ(m.GetLotCount(), 4);
        // Collects the transactions by address. Four different ones mean that no two tranches lead
        // to the same transaction; the shares and date compared in the loop show that each lookup
        // also found the right one.
        std::set<const CTransaction*> found;
        for (int i = 0; i < m.GetLotCount(); ++i) {
            const CPurchaseLot* lot = m.GetLot(i);
            const int type = lot->m_dShares < 0 ? TRANS_SHORT : TRANS_BUY;
            const CTransaction* t = d.FindLotTransaction("MSFT", type, lot);
            ASSERT_NE(t, nullptr) << "tranche " << i;
            EXPECT_EQ(t->m_dShares, std::abs(lot->m_dShares)) << "tranche " << i;
            EXPECT_EQ(t->m_tDate, lot->m_tPurchaseDate) << "tranche " << i;
            found.insert(t);
        }
        EXPECT_EQ(found.size(), 4u);
        // The first tranche of each type carries the one "now" of the conversion.
        EXPECT_EQ(m.GetLot(0)->m_tCreated, 900000000);
        EXPECT_EQ(m.GetLot(1)->m_tCreated, 900000000);
    }
}

// ---- hostile files ----

TEST_F(DocumentFile, HostileFilesAreRefusedAndLeaveTheDocumentEmpty)
{
    FixtureDocument base = MakeVersionFixture(12);
    // Changes a copy, so each case starts from the same valid document and cases do not influence
    // each other.
    auto with = [&](const std::function<void(FixtureDocument&)>& change) {
        FixtureDocument d = base;
        change(d);
        return BuildFixtureDocument(d);
    };
    const std::string good = BuildFixtureDocument(base);
    // Offsets into the good image: after the header, after the first symbol record.
    StkFixtureBuilder sym;
    WriteFixtureSymbol(sym, base.symbols[0], 10);
    // The header takes 12 bytes. The length of the first record is found by writing that record
    // alone with the fixture's own writer, so the offset stays right when the fixture's symbol
    // changes.
    const std::size_t symbolsStart = 12, afterFirstSymbol = symbolsStart + sym.Size();
    // Overwrites as many bytes as it is given, so the image keeps its length and everything after
    // the patch stays where it was.
    auto patched = [&](std::size_t at, const std::string& bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    auto categoryMap = [&](const std::string& entries) {
        // the image of base with no symbols and the given category map, then the rest
        FixtureDocument d = base;
        d.symbols.clear();
        d.categories.clear();
        const std::string img = BuildFixtureDocument(d);
        // With no symbols the category count is the word at bytes 12 and 13. The image is cut
        // around it, so the entries passed in must begin with a count of their own.
        return img.substr(0, 12) + entries + img.substr(14);
    };
    const std::string catTag = Bytes({0xFF, 0xFF, 1, 0, 9, 0}) + "CCategory";

    // Besides the message, a case names the kind of fault. Damaged is the default, and only rows
    // about versions, schemas or a missing class table state another. The kind decides which
    // explanation the user sees.
    struct Case {
        const char* why;
        std::string image;
        const char* error;
        StkFault fault = StkFault::Damaged;
    };
    const Case cases[] = {
        {"empty file", "", "end of file"},
        {"a newer version", with([](auto& d) { d.version = 13; }), "newer than 12",
         StkFault::NewerVersion},
        {"version 0", with([](auto& d) { d.version = 0; }), "version 0", StkFault::NotADocument},
        {"a version word no version had", with([](auto& d) { d.version = 60874; }), "version 60874",
         StkFault::NotADocument},
        {"a newer record schema", patched(2, Bytes({11, 0})), "schema 11", StkFault::NewerVersion},
        {"record schema 0", patched(2, Bytes({0, 0})), "schema 0", StkFault::NotADocument},
        {"no class table where the first object begins",
         categoryMap(Bytes({1, 0, 100, 0, 3, 0, 0, 0})), "no class table", StkFault::NotADocument},
        {"symbol count past the data", patched(8, Bytes({0xFF, 0xFF, 0xFF, 0x7F})), "count"},
        {"unknown class",
         categoryMap(Bytes({1, 0, 100, 0, 0xFF, 0xFF, 1, 0, 4, 0}) + "CFoo" + Bytes({0, 0})),
         "unknown class"},
        {"category of another schema",
         categoryMap(Bytes({1, 0, 100, 0, 0xFF, 0xFF, 2, 0, 9, 0}) + "CCategory" + Bytes({0, 0})),
         "schema 2"},
        {"a transaction in the category map",
         categoryMap(Bytes({1, 0, 100, 0, 0xFF, 0xFF, 1, 0, 12, 0}) + "CTransaction" +
                     Bytes({0, 0, 0, 0, 0})),
         "where CCategory belongs"},
        {"back reference to an object",
         categoryMap(Bytes({2, 0, 100, 0}) + catTag + Bytes({1, 'A', 0}) + Bytes({101, 0, 2, 0})),
         "already read"},
        {"NULL in the category map", categoryMap(Bytes({1, 0, 100, 0, 0, 0})), "empty entry"},
        {"category id 99", categoryMap(Bytes({1, 0, 99, 0}) + catTag + Bytes({0, 0})), "99"},
        {"category id 200", categoryMap(Bytes({1, 0, 200, 0}) + catTag + Bytes({0, 0})), "200"},
        {"category id twice",
         categoryMap(Bytes({2, 0, 100, 0}) + catTag + Bytes({0, 0, 100, 0, 1, 0x80, 0, 0})),
         "twice"},
        {"symbol in category 5", with([](auto& d) { d.symbols[0].categories = {5}; }), "5 outside"},
        {"data after the end", good + "x", "after the end"},
        {"wide-character string", patched(12, Bytes({0xFF, 0xFE, 0xFF})), "wide"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The previous round left the document empty, so it is filled again. Otherwise the
        // emptiness checked after the read would prove nothing for this case.
        FillRichDocument(doc);
        // FillRichDocument sets no credentials, so they are added here to show that a refused read
        // clears them too.
        doc.m_strCredentials = "x";
        ASSERT_TRUE(doc.IsModified());
        const CStkReadResult r = ReadStkImage(doc, c.image);
        EXPECT_FALSE(r.bOk);
        EXPECT_NE(r.strError.find(c.error), std::string::npos) << r.strError;
        EXPECT_EQ(r.fault, c.fault) << r.strError;
        EXPECT_TRUE(IsEmptyDocument(doc));
        EXPECT_FALSE(doc.IsModified());
    }

    // Cases that need bytes placed inside a record.
    struct Patch {
        const char* why;
        std::string image;
        const char* error;
    };
    std::string negativeLots = good;
    {
        // the tranche count sits 4 bytes + 2 tranches + 4 bytes + the id list before the end
        // of the first record
        const std::size_t at = afterFirstSymbol - (2 + 2) - 4 - 2 * 40 - 4;
        negativeLots.replace(at, 4, Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
    }
    std::string nullProfile = with([](auto& d) {
        d.profiles.clear();
        d.transactions.clear();
    });
    {
        // profiles count WORD 0 -> 1 followed by a NULL reference
        const std::size_t at = nullProfile.size() - 2 /*tx*/ - 2 /*WORD 0*/ - 2 /*profiles*/;
        nullProfile.replace(at, 2, Bytes({1, 0, 0, 0}));
    }
    // A profile without columns, its column count then made 1 with the given reference after
    // it: classes so far are CCategory (index 1, objects 2 and 3) and CColumnProfile (4).
    auto profileColumn = [&](const std::string& reference) {
        std::string img = with([](auto& d) {
            d.profiles[0].columns.clear();
            d.transactions.clear();
        });
        // A profile without columns ends with its column count, so that word again lies 6 bytes
        // before the end. The reference is inserted behind the new count of 1; 04 80 is the word
        // 0x8004, which names the class CColumnProfile instead of a column.
        img.replace(img.size() - 2 /*tx*/ - 2 /*WORD 0*/ - 2 /*columns*/, 2,
                    Bytes({1, 0}) + reference);
        return img + std::string(64, '\0');
    };
    std::string nullTransaction = with([](auto& d) { d.transactions.clear(); });
    nullTransaction.replace(nullTransaction.size() - 2, 2, Bytes({1, 0, 0, 0}));
    // A file that ends right after the wrong entry: the count cannot fit the entries it
    // announces, and the message still says what stands in the list.
    const std::string shortNullProfile = nullProfile, shortNullTransaction = nullTransaction;
    std::string backReferences = with([](auto& d) { d.transactions.clear(); });
    // Announces three transactions, each given as the word 2. That is the number of the first
    // category, an object already read, and it must not be accepted as a transaction.
    backReferences.replace(backReferences.size() - 2, 2, Bytes({3, 0, 2, 0, 2, 0, 2, 0}));
    // Enough bytes after the NULL that the count itself is plausible.
    nullProfile.append(64, '\0');
    nullTransaction.append(64, '\0');
    const Patch patches[] = {
        {"NULL ending the profile list", shortNullProfile,
         "empty entry in a list of CColumnProfile"},
        {"NULL ending the transaction list", shortNullTransaction,
         "empty entry in a list of CTransaction"},
        {"references in place of transactions", backReferences, "already read"},
        {"negative tranche count", negativeLots, "negative count"},
        {"NULL in the profile list", nullProfile, "empty entry"},
        {"NULL in the transaction list", nullTransaction, "empty entry"},
        {"NULL in a profile's column list", profileColumn(Bytes({0, 0})), "empty entry"},
        {"a profile among a profile's columns", profileColumn(Bytes({4, 0x80})),
         "where CColumnInfo belongs"},
    };
    for (const auto& p : patches) {
        SCOPED_TRACE(p.why);
        FillRichDocument(doc);
        const CStkReadResult r = ReadStkImage(doc, p.image);
        EXPECT_FALSE(r.bOk);
        EXPECT_NE(r.strError.find(p.error), std::string::npos) << r.strError;
        EXPECT_TRUE(IsEmptyDocument(doc));
    }
}

TEST_F(DocumentFile, EveryTruncationOfAFileIsRefused)
{
    const std::string good = BuildFixtureDocument(MakeVersionFixture(12));
    // The complete image must open first. If it did not, each shortened one would be refused for
    // the same reason and the loop would show nothing.
    ASSERT_TRUE(ReadStkImage(doc, good).bOk);
    for (std::size_t n = 0; n < good.size(); ++n) {
        CQuotewellDoc d;
        // Tries each length from 0 to one byte less than the whole, so a cut falls inside each
        // field and also exactly between two records. The assertion stops at the first length that
        // is wrongly accepted and prints it.
        ASSERT_FALSE(ReadStkImage(d, std::string_view(good).substr(0, n)).bOk) << n;
        ASSERT_TRUE(IsEmptyDocument(d)) << n;
    }
}

TEST_F(DocumentFile, StoredFileNamesAreReducedToSafeNames)
{
    FixtureDocument f = MakeVersionFixture(12);
    f.symbols[0].intradayFile = "../../.bashrc";
    f.symbols[0].eodFile = "/etc/passwd";
    f.symbols[2].symbol = "BRK/A";  // an empty name becomes the symbol's, made safe
    f.exportName = "C:\\Users\\me\\..\\quotes.csv";
    ASSERT_TRUE(ReadStkImage(doc, BuildFixtureDocument(f)).bOk);
    EXPECT_EQ(doc.GetSymbol(0)->m_strIntradayFile.find('/'), std::string::npos);
    EXPECT_EQ(doc.GetSymbol(0)->m_strIntradayFile.find(".."), std::string::npos);
    // In a history file name each slash becomes an underscore, so the whole path turns into one
    // plain name.
    EXPECT_EQ(doc.GetSymbol(0)->m_strEodFile, "_etc_passwd");
    EXPECT_EQ(doc.GetSymbol(2)->m_strEodFile, "BRK_A.txt");
    // The export name is treated differently: only the part after the last separator is kept, and
    // backslashes count as separators although the program runs on a system that uses slashes.
    EXPECT_EQ(doc.m_strExportFile, "quotes.csv");
}

TEST_F(DocumentFile, AFailedOpenSaysWhyAndLeavesTheDocumentEmpty)
{
    const std::string path = dir / "bad.stk";
    WriteFile(path, BuildFixtureDocument([] {
                  auto d = MakeVersionFixture(12);
                  d.version = 14;
                  return d;
              }()));
    FillRichDocument(doc);
    // Stands for a file that was open before. The failed open must forget this path, or a later
    // save of the emptied document would go to that file.
    doc.SetPathName(dir / "previous.stk");
    EXPECT_FALSE(doc.OnOpenDocument(path));
    EXPECT_TRUE(IsEmptyDocument(doc));
    // Neither modified nor named after the previous file: nothing offers to save the empty
    // document over it.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), "");
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_NE(prompt.asked[0].find("bad.stk"), std::string::npos);
    EXPECT_NE(prompt.asked[0].find("newer version"), std::string::npos);

    EXPECT_FALSE(doc.OnOpenDocument(dir / "missing.stk"));
    EXPECT_EQ(prompt.asked.size(), 2u);
    EXPECT_FALSE(doc.OnOpenDocument(dir.Path()));  // a directory is not a document
    EXPECT_EQ(prompt.asked.size(), 3u);
    // Opening a FIFO for reading normally blocks until some process opens it for writing. None
    // does here, so a plain open would hang the test instead of failing it.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(doc.OnOpenDocument(dir / "fifo"));  // refused, without waiting for a writer
    EXPECT_EQ(prompt.asked.size(), 4u);
}

TEST_F(DocumentFile, TheMessageTellsANonPortfolioFromANewerOneAndADamagedOne)
{
    std::string random;
    std::uint32_t x = 12345;
    // A fixed starting value gives the same bytes on each run, so a failure can be repeated. The
    // unsigned arithmetic wraps around without undefined behaviour, and bits 16 to 23 of each step
    // are used as the byte.
    for (int i = 0; i < 4096; ++i) {
        x = x * 1103515245u + 12345u;
        random.push_back(static_cast<char>(x >> 16));
    }
    random[0] = static_cast<char>(0xCA);  // the word 60874
    random[1] = static_cast<char>(0xED);
    const std::string good = BuildFixtureDocument(MakeVersionFixture(12));
    FixtureDocument newer = MakeVersionFixture(12);
    newer.version = 14;
    struct Case {
        const char* name;
        std::string bytes;
        const char* first;
        const char* detail;
    };
    // The first word decides between the messages. The text file begins with "Sh", bytes 53 68,
    // which read as version 0x6853 or 26707, a number no document ever had. The cut file has a
    // valid beginning, so it counts as damaged and the detail gives an offset.
    const Case cases[] = {
        {"random.stk", random, "'%s' is not a portfolio file.", "version 60874"},
        {"notes.stk", "Shopping list:\nmilk\n", "'%s' is not a portfolio file.", "version"},
        {"newer.stk", BuildFixtureDocument(newer),
         "'%s' was written by a newer version of the program and cannot be opened.",
         "document version 14"},
        {"cut.stk", good.substr(0, good.size() / 2), "'%s' is damaged and cannot be opened.",
         "offset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded messages add up over the whole test, so they are cleared for each case;
        // otherwise the count of one below would hold only for the first.
        prompt.asked.clear();
        prompt.icons.clear();
        const std::string path = dir / c.name;
        WriteFile(path, c.bytes);
        EXPECT_FALSE(doc.OnOpenDocument(path));
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(prompt.icons, std::vector<PromptIcon>{PromptIcon::Warning});
        const std::string& text = prompt.asked[0];
        const std::size_t eol = text.find('\n');
        ASSERT_NE(eol, std::string::npos) << text;
        EXPECT_EQ(text.substr(0, eol), SubstituteArgs(c.first, {path}));
        // The search starts at the line break, so the technical detail must stand after the first
        // line and cannot be found by chance in the file name quoted there.
        EXPECT_NE(text.find(c.detail, eol), std::string::npos) << text;
        if (std::string_view(c.name) != "newer.stk") {
            EXPECT_EQ(text.find("newer"), std::string::npos) << text;
        }
    }
}

// ---- the credentials guard ----

TEST_F(DocumentFile, GuardedFileAsksUntilTheCredentialsMatch)
{
    FixtureDocument f = MakeVersionFixture(12);
    f.credentials = ProtectCredentialsWithSalt(Base64Encode("alice:secret"), "salty", 1000);
    // The answers are used up in order: the first has a wrong password, the second matches. Hence
    // two entries in realms, one for each time of asking, but just one message, shown between
    // them.
    credentials.answers = {CCredentials{"alice", "wrong"}, CCredentials{"alice", "secret"}};
    ASSERT_TRUE(OpenStkImage(doc, BuildFixtureDocument(f), nullptr));
    EXPECT_EQ(credentials.realms, (std::vector<std::string>{"document", "document"}));
    EXPECT_EQ(prompt.asked,
              (std::vector<std::string>{"Invalid user name or password;  Please try again."}));
    EXPECT_EQ(doc.GetSymbolCount(), 3);
    // Credentials that are already in the protected form stay byte for byte the same after a
    // successful open, so merely opening a file does not change its guard.
    EXPECT_EQ(doc.m_strCredentials, f.credentials);  // kept as it was
}

TEST_F(DocumentFile, CancellingTheCredentialsEmptiesTheDocument)
{
    FixtureDocument f = MakeVersionFixture(12);
    f.credentials = ProtectCredentialsWithSalt(Base64Encode("alice:secret"), "salty", 1000);
    const std::string path = dir / "guarded.stk";
    WriteFile(path, BuildFixtureDocument(f));
    // The empty optional stands for the user cancelling. It comes after a wrong answer, so the
    // test covers giving up in the middle of the repeated questions.
    credentials.answers = {CCredentials{"bob", "x"}, std::nullopt};
    doc.SetPathName(dir / "previous.stk");
    EXPECT_FALSE(doc.OnOpenDocument(path));
    EXPECT_TRUE(IsEmptyDocument(doc));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), "");
    // One message for the wrong answer; none for the cancel itself.
    EXPECT_EQ(prompt.asked.size(), 1u);

    // Without a way to ask, a guarded file does not open.
    CQuotewellDoc d;
    EXPECT_FALSE(OpenStkImage(d, BuildFixtureDocument(f), nullptr));
    EXPECT_TRUE(IsEmptyDocument(d));
}

TEST_F(DocumentFile, EarlierBase64CredentialsAreAcceptedAndReplacedByAHash)
{
    FixtureDocument f = MakeVersionFixture(12);
    f.credentials = Base64Encode("alice:secret");
    credentials.answers = {CCredentials{"alice", "secret"}};
    ASSERT_TRUE(OpenStkImage(doc, BuildFixtureDocument(f), nullptr));
    // The plain Base64 form can be decoded by anyone, so a successful open swaps it for the
    // protected form in memory. The file on disk changes only with the next save.
    EXPECT_TRUE(IsProtectedCredentials(doc.m_strCredentials));

    const std::string path = dir / "saved.stk";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const std::string saved = ReadFile(path);
    // Looks for both the old Base64 text and the password itself in the raw bytes, since either
    // one left in the file would give the password away.
    EXPECT_EQ(saved.find(f.credentials), std::string::npos);
    EXPECT_EQ(saved.find("secret"), std::string::npos);

    CQuotewellDoc again;
    again.SetPorts(ports);
    credentials.answers = {CCredentials{"alice", "secret"}};
    EXPECT_TRUE(again.OnOpenDocument(path));
    // The second open finds the protected form and takes it over unchanged. Had it been protected
    // anew with another salt, the two texts would differ.
    EXPECT_EQ(again.m_strCredentials, doc.m_strCredentials);
}

TEST_F(DocumentFile, EmptyCredentialsOpenWithoutAPromptAndSetPasswordGuards)
{
    ASSERT_TRUE(OpenStkImage(doc, BuildFixtureDocument(MakeVersionFixture(12)), nullptr));
    EXPECT_TRUE(credentials.realms.empty());

    doc.SetDocumentCredentials(Base64Encode("carol:pw"));
    // Opening a version 12 file leaves the document unmodified, so the flag seen here comes from
    // setting the credentials. Without it the user could close the document and lose the new
    // password.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(CredentialsMatch(doc.m_strCredentials, Base64Encode("carol:pw")));
    const auto image = WriteStkImage(doc);
    ASSERT_TRUE(image);
    CQuotewellDoc d;
    d.SetPorts(ports);
    credentials.answers = {CCredentials{"carol", "pw"}};
    EXPECT_TRUE(OpenStkImage(d, *image, nullptr));

    // An empty text removes the guard: the stored credentials become empty rather than the
    // protected form of an empty text, and a file with empty credentials opens without a question.
    doc.SetDocumentCredentials("");
    EXPECT_TRUE(doc.m_strCredentials.empty());
}

// ---- saving ----

TEST_F(DocumentFile, AFailedSaveLeavesTheOldFileAndNoTemporaryFile)
{
    const std::string path = dir / "keep.stk";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const std::string before = ReadFile(path);
    // Permissions unlike those a new file usually gets, so that the check after the last save can
    // tell whether they were carried over to the file that replaces this one.
    std::filesystem::permissions(path, std::filesystem::perms(0640));

    // A date the file's 32-bit times cannot hold fails the save before anything is written.
    FillRichDocument(doc);
    // A signed 32-bit time ends at 2147483647 seconds, in January 2038, so a date in 2040 does not
    // fit. The document is otherwise valid, which leaves the date as the only reason for the
    // failure.
    doc.GetSymbol(0)->m_tLastUpdate = MakeLocalDateTime(2040, 1, 1);
    EXPECT_FALSE(doc.OnSaveDocument(path));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_FALSE(prompt.asked.empty());
    EXPECT_NE(prompt.asked.back().find("2038"), std::string::npos);
    EXPECT_EQ(ReadFile(path), before);

    // A folder that cannot take the temporary file.
    EXPECT_FALSE(doc.OnSaveDocument(dir / "no-such-dir/x.stk"));

    // A successful save replaces the file whole and keeps its permissions.
    doc.GetSymbol(0)->m_tLastUpdate = 0;
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadFile(path), *WriteStkImage(doc));
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0640));
    // Counts the regular files in the folder after two failed saves and two successful ones. Only
    // keep.stk may be there, so a temporary file left by any of them would raise the number.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1);  // no temporary file left behind
}

TEST_F(DocumentFile, SavingOverAFileAnotherCopyChangedAsksFirst)
{
    const std::string path = dir / "shared.stk";
    FillRichDocument(doc);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    ASSERT_TRUE(doc.OnSaveDocument(path));  // its own last save: no question
    EXPECT_TRUE(prompt.asked.empty());

    // A second running copy opens the file and saves its own change.
    CQuotewellDoc other;
    // This copy was given no ports, so it has no way to ask a question. It can save here because
    // the file has not changed since it was opened.
    ASSERT_TRUE(other.OnOpenDocument(path));
    other.AddSymbol("OTHER");
    ASSERT_TRUE(other.OnSaveDocument(path));
    const std::string theirs = ReadFile(path);

    prompt.answers = {PromptAnswer::No};
    doc.AddSymbol("MINE");
    // Answering No makes the save fail without touching the file. The document stays modified, so
    // the user's own change is not taken for saved.
    EXPECT_FALSE(doc.OnSaveDocument(path));
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0], "'" + path +
                                   "' has been changed by another program since it was "
                                   "opened or last saved here.\nDo you want to overwrite it?");
    EXPECT_EQ(ReadFile(path), theirs);
    EXPECT_TRUE(doc.IsModified());

    prompt.answers = {PromptAnswer::Yes};
    EXPECT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadFile(path), *WriteStkImage(doc));
    EXPECT_EQ(prompt.asked.size(), 2u);
    // Saved over it: the file is this document's again, and so is an edit in place detected.
    EXPECT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(prompt.asked.size(), 2u);
    // The temporary stream is destroyed at the end of this statement, which writes and closes the
    // file before the next save looks at it. Appending in place changes the same file, whereas the
    // other copy's save had replaced it.
    std::ofstream(path, std::ios::app) << "x";
    EXPECT_FALSE(doc.OnSaveDocument(path));  // the default answer is No
    EXPECT_EQ(prompt.asked.size(), 3u);

    // Through a link to the file the question is the same.
    prompt.answers = {PromptAnswer::Yes};
    // The fourth question, about the appended byte, is answered with Yes. The running count
    // matters below: each further question has to raise it by exactly one.
    ASSERT_TRUE(doc.OnSaveDocument(path));
    std::filesystem::create_symlink(path, dir / "link.stk");
    CQuotewellDoc viaLink;
    viaLink.SetPorts(ports);
    ASSERT_TRUE(viaLink.OnOpenDocument(dir / "link.stk"));
    // The first copy, unasked, would not save over a change: without a prompt it keeps off.
    EXPECT_FALSE(other.OnSaveDocument(path));
    CQuotewellDoc third;
    ASSERT_TRUE(third.OnOpenDocument(path));
    ASSERT_TRUE(third.OnSaveDocument(path));
    // The path is the link, but the change by the third copy was made to the file behind it. The
    // question is asked, the fifth so far, and with no answers left it counts as No.
    EXPECT_FALSE(viaLink.OnSaveDocument(dir / "link.stk"));
    EXPECT_EQ(prompt.asked.size(), 5u);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.stk"));

    // An open that reads into a fresh document and takes its contents keeps what it read.
    CQuotewellDoc fresh, shown;
    shown.SetPorts(ports);
    ASSERT_TRUE(fresh.OnOpenDocument(path));
    // What was noted about the file when it was read moves along with the contents. The ports
    // evidently do not: fresh had none, yet shown can still ask the question expected below.
    shown.SwapContents(fresh);
    CQuotewellDoc fourth;
    ASSERT_TRUE(fourth.OnOpenDocument(path));
    ASSERT_TRUE(fourth.OnSaveDocument(path));
    // The fourth copy saved after the contents were taken over, so this must raise the sixth
    // question, and the default No refuses the save.
    EXPECT_FALSE(shown.OnSaveDocument(path));
    EXPECT_EQ(prompt.asked.size(), 6u);
}

TEST_F(DocumentFile, TheSaverPortSavesThroughTheFile)
{
    CDocumentFileSaver saver;
    ports.pSaver = &saver;
    doc.SetPorts(ports);
    doc.AddSymbol("MSFT");
    doc.SetPathName(dir / "via-port.stk");
    // DoFileSave takes no path, so the name set on the document decides where the file goes. The
    // work is handed to the saver port, and the result must be the same bytes and the same cleared
    // flag as with a direct save.
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_EQ(ReadFile(dir / "via-port.stk"), *WriteStkImage(doc));
    EXPECT_FALSE(doc.IsModified());
}
