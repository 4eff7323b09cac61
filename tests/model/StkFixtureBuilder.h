// Builds .stk images byte by byte, the way the file layout tables lay them out, so the reader is
// tested against files written independently of the program's own writer.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tickora {

class StkFixtureBuilder {
public:
    StkFixtureBuilder& Byte(int v)
    {
        m_image.push_back(static_cast<char>(v));
        return *this;
    }
    StkFixtureBuilder& Word(std::uint32_t v) { return Byte(v & 0xFF).Byte((v >> 8) & 0xFF); }
    StkFixtureBuilder& Dword(std::uint32_t v) { return Word(v & 0xFFFF).Word(v >> 16); }
    StkFixtureBuilder& Int(std::int32_t v) { return Dword(static_cast<std::uint32_t>(v)); }
    StkFixtureBuilder& Time(std::int32_t v) { return Int(v); }
    StkFixtureBuilder& Double(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return Dword(static_cast<std::uint32_t>(bits))
            .Dword(static_cast<std::uint32_t>(bits >> 32));
    }
    StkFixtureBuilder& Raw(std::string_view bytes)
    {
        m_image.append(bytes);
        return *this;
    }
    // One byte below 255; 0xFF and a WORD up to 65533; 0xFF, 0xFFFF and a DWORD beyond.
    StkFixtureBuilder& Str(std::string_view s)
    {
        if (s.size() < 255)
            Byte(static_cast<int>(s.size()));
        else if (s.size() < 0xFFFE)
            Byte(0xFF).Word(static_cast<std::uint32_t>(s.size()));
        else
            Byte(0xFF).Word(0xFFFF).Dword(static_cast<std::uint32_t>(s.size()));
        return Raw(s);
    }
    StkFixtureBuilder& Count(std::uint32_t n)
    {
        return n < 0xFFFF ? Word(n) : Word(0xFFFF).Dword(n);
    }
    StkFixtureBuilder& Null() { return Word(0); }

    // The tag of a new object: the full class tag on the class's first use in this image, else
    // 0x8000 | the class's index. Every class and every object takes the next index.
    StkFixtureBuilder& Object(const std::string& cls)
    {
        auto it = m_classIndex.find(cls);
        if (it == m_classIndex.end()) {
            Word(0xFFFF).Word(1).Word(static_cast<std::uint32_t>(cls.size())).Raw(cls);
            m_classIndex[cls] = m_nextIndex++;
        } else {
            Word(0x8000 | it->second);
        }
        ++m_nextIndex;
        return *this;
    }

    const std::string& Image() const { return m_image; }
    std::size_t Size() const { return m_image.size(); }

private:
    std::string m_image;
    std::map<std::string, std::uint32_t> m_classIndex;
    std::uint32_t m_nextIndex = 1;
};

// ---- Records of the fixtures, with every stored field -------------------------------------------

struct FixtureLot {
    double shares = 0, price = 0;
    std::int32_t date = 0;
    double commission = 0, reserved = 0;
    std::int32_t stamp = 0;
};

struct FixtureSymbol {
    // block a
    std::string symbol;
    double last = 0;
    std::int32_t lastUpdate = 0;
    double change = 0, volume = 0, high = 0, low = 0;
    // block b
    std::int32_t updateMode = -1, reserved2 = 0, ownInterval = 0, historyOverride = 0,
                 reserved1 = -1;
    // block c
    std::int32_t bidSize = 0, askSize = 0, serverId = -1;
    std::string notes, exchange;
    std::int32_t lastTrade = 0, lastTradeSize = 0;
    // block d
    std::int32_t saveIntraday = 0;
    std::string intradayFile;
    std::int32_t saveEod = 0;
    std::string eodFile;
    // block e
    std::int32_t tick = 0;
    double pe = 0, eps = 0, dividend = 0, yield = 0;
    // block f
    double pctChange = 0, open = 0, openInterest = 0, prevClose = 0, bid = 0, ask = 0;
    // block g
    std::string company;
    // block h
    double hi52 = 0, lo52 = 0, alertHigh = 0, alertLow = 0;
    std::vector<FixtureLot> lots;
    std::int32_t reserved3 = 0;
    // block i
    std::vector<std::uint16_t> categories;
};

struct FixtureColumn {
    std::uint32_t field = 0, shown = 0;
    std::string title;
    std::uint32_t align = 0, width = 0, reserved1 = 0, reserved2 = 0xFFFFFFFF;
};

struct FixtureProfile {
    std::string name;
    std::int32_t sortField = -1;
    std::uint32_t ascending = 1;
    std::vector<FixtureColumn> columns;
};

struct FixtureTransaction {
    std::int32_t date = 0;
    std::string symbol;
    std::uint32_t type = 1;
    double basis = 0, shares = 0, price = 0, commission = 0;
    std::int32_t stamp = 0;
};

struct FixtureDocument {
    std::uint16_t version = 12;
    std::uint16_t schema = 10;
    std::uint32_t reserved = 0;
    std::vector<FixtureSymbol> symbols;
    std::vector<std::pair<std::uint16_t, std::string>> categories;
    std::string exportName;
    std::string credentials;
    std::uint32_t viewId = 1;
    std::vector<FixtureProfile> profiles;
    std::vector<FixtureTransaction> transactions;
};

inline void WriteFixtureLot(StkFixtureBuilder& b, const FixtureLot& l)
{
    b.Double(l.shares)
        .Double(l.price)
        .Time(l.date)
        .Double(l.commission)
        .Double(l.reserved)
        .Time(l.stamp);
}

// The blocks in stored order (b, c, d, e, f, g, h, i), each present by the record's schema.
inline void WriteFixtureSymbol(StkFixtureBuilder& b, const FixtureSymbol& s, int schema)
{
    b.Str(s.symbol)
        .Double(s.last)
        .Time(s.lastUpdate)
        .Double(s.change)
        .Double(s.volume)
        .Double(s.high)
        .Double(s.low);
    if (schema >= 10)
        b.Int(s.updateMode)
            .Int(s.reserved2)
            .Int(s.ownInterval)
            .Int(s.historyOverride)
            .Int(s.reserved1);
    if (schema >= 9)
        b.Int(s.bidSize)
            .Int(s.askSize)
            .Int(s.serverId)
            .Str(s.notes)
            .Str(s.exchange)
            .Time(s.lastTrade)
            .Int(s.lastTradeSize);
    if (schema >= 7)
        b.Int(s.saveIntraday).Str(s.intradayFile).Int(s.saveEod).Str(s.eodFile);
    if (schema >= 5)
        b.Int(s.tick).Double(s.pe).Double(s.eps).Double(s.dividend).Double(s.yield);
    if (schema >= 4)
        b.Double(s.pctChange)
            .Double(s.open)
            .Double(s.openInterest)
            .Double(s.prevClose)
            .Double(s.bid)
            .Double(s.ask);
    if (schema >= 3)
        b.Str(s.company);
    if (schema >= 2) {
        b.Double(s.hi52)
            .Double(s.lo52)
            .Double(s.alertHigh)
            .Double(s.alertLow)
            .Int(static_cast<std::int32_t>(s.lots.size()));
        for (const auto& l : s.lots)
            WriteFixtureLot(b, l);
        b.Int(s.reserved3);
    }
    if (schema >= 8) {
        b.Count(static_cast<std::uint32_t>(s.categories.size()));
        for (auto id : s.categories)
            b.Word(id);
    }
}

inline void WriteFixtureProfiles(StkFixtureBuilder& b, const std::vector<FixtureProfile>& profiles)
{
    b.Count(static_cast<std::uint32_t>(profiles.size()));
    for (const auto& p : profiles) {
        b.Object("CColumnProfile")
            .Str(p.name)
            .Int(p.sortField)
            .Dword(p.ascending)
            .Dword(0)
            .Dword(0)
            .Count(static_cast<std::uint32_t>(p.columns.size()));
        for (const auto& c : p.columns)
            b.Object("CColumnInfo")
                .Dword(c.field)
                .Dword(c.shown)
                .Str(c.title)
                .Dword(c.align)
                .Dword(c.width)
                .Dword(c.reserved1)
                .Dword(c.reserved2);
    }
}

// The document items in file order, each present by the document's version.
inline std::string BuildFixtureDocument(const FixtureDocument& d)
{
    StkFixtureBuilder b;
    const int v = d.version;
    b.Word(d.version).Word(d.schema);
    if (v == 2)
        b.Dword(0x11111111).Dword(0x22222222);
    if (v >= 2)
        b.Dword(d.reserved);
    b.Dword(static_cast<std::uint32_t>(d.symbols.size()));
    for (const auto& s : d.symbols)
        WriteFixtureSymbol(b, s, d.schema);
    if (v >= 4) {
        b.Count(static_cast<std::uint32_t>(d.categories.size()));
        for (const auto& [id, name] : d.categories)
            b.Word(id).Object("CCategory").Str(name).Str("");
    }
    if (v >= 5)
        b.Str(d.exportName);
    if (v >= 12)
        b.Str(d.credentials);
    if (v >= 6)
        b.Dword(d.viewId);
    if (v == 7 || v == 8)
        b.Time(883612800);
    if (v == 8 || v == 9) {
        WriteFixtureProfiles(b, d.profiles);
        b.Str("dropped text");
    }
    if (v >= 10)
        WriteFixtureProfiles(b, d.profiles);
    if (v >= 12)
        b.Word(0);
    if (v >= 11) {
        b.Count(static_cast<std::uint32_t>(d.transactions.size()));
        for (const auto& t : d.transactions)
            b.Object("CTransaction")
                .Time(t.date)
                .Str(t.symbol)
                .Dword(t.type)
                .Double(t.basis)
                .Double(t.shares)
                .Double(t.price)
                .Double(t.commission)
                .Time(t.stamp);
    }
    return b.Image();
}

// ---- One fixture per document version ------------------------------------------------------

// A small portfolio as a file of version v would hold it, with symbol record schema
// min(v, 10): a stock with every field set, tranches and a category; a cash account without
// shares; a plain symbol. Each version's file holds only the items and blocks of its tables.
inline FixtureDocument MakeVersionFixture(int v)
{
    FixtureDocument d;
    d.version = static_cast<std::uint16_t>(v);
    d.schema = static_cast<std::uint16_t>(v < 10 ? v : 10);
    d.reserved = 0x5eed;

    FixtureSymbol m;
    m.symbol = "msft";
    m.last = 95.5;
    m.lastUpdate = 882396000;  // 1997-12-17 17:00 New York
    m.change = 1.25;
    m.volume = 1234567;
    m.high = 96;
    m.low = 94;
    m.updateMode = 0;  // unlike the history override beside it, so a swap shows
    m.reserved2 = 7;
    m.ownInterval = 5;
    m.historyOverride = 1;
    m.reserved1 = 3;
    m.bidSize = 10;
    m.askSize = 20;
    m.serverId = 4;
    m.notes = "long term";
    m.exchange = "NASDAQ";
    m.lastTrade = 882395000;
    m.lastTradeSize = 300;
    m.saveIntraday = 1;
    m.saveEod = 0;
    m.eodFile = "msft-eod.txt";
    m.tick = 1;
    m.pe = 25;
    m.eps = 3.8;
    m.dividend = 0.5;
    m.yield = 0.52;
    m.pctChange = 1.33;
    m.open = 94.5;
    m.openInterest = 12;
    m.prevClose = 94.25;
    m.bid = 95.4;
    m.ask = 95.6;
    m.company = "Microsoft";
    m.hi52 = 99;
    m.lo52 = 60;
    m.alertHigh = 100;
    m.alertLow = 80;
    m.lots = {{100, 50, 880000000, 9.95, 1.5, 880000001}, {-10, 90, 881000000, 5, 0, 881000001}};
    m.reserved3 = 42;
    m.categories = {100};

    FixtureSymbol cash;
    cash.symbol = "@CASH";
    cash.last = 1000;
    cash.categories = {101};

    FixtureSymbol ibm;
    ibm.symbol = "IBM";
    ibm.last = 100;

    d.symbols = {m, cash, ibm};
    d.categories = {{100, "Tech"}, {101, "Cash"}};
    d.exportName = "quotes.csv";
    d.viewId = 100;
    FixtureProfile p;
    p.name = "Stored";
    p.sortField = 2;
    p.ascending = 0;
    p.columns = {{1, 1, "Symbol", 0, 75}, {2, 0, "Price", 1, 80, 6, 0xFFFFFFFE}};
    d.profiles = {p};
    d.transactions = {{880000000, "MSFT", 1, 7, 100, 50, 9.95, 880000001}};
    return d;
}

}  // namespace tickora
