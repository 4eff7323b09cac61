// Reading and writing the .stk portfolio file, and the document's open and save.
#include "model/DocumentFile.h"

#include "model/Base64.h"
#include "model/CharClass.h"
#include "model/FileName.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/StkArchive.h"
#include "model/StkCredentials.h"
#include "model/Strings.h"

#include <algorithm>
#include <limits>

namespace tickora {

namespace {

// ---- least sizes, for checking counts against the bytes left ----

constexpr std::size_t kLotBytes = 8 + 8 + 4 + 8 + 8 + 4;
// Counted into the least size of each tagged object below, because a tag stands before the
// object's own fields.
constexpr std::size_t kTagBytes = 2;
// The id word, the tag and one length byte for each of the two texts: 2 + 2 + 1 + 1 = 6 bytes when
// both texts are empty.
constexpr std::size_t kCategoryEntryBytes = 2 + kTagBytes + 1 + 1;
// Tag, empty name, four 32-bit values (sort field, direction and the two that ReadProfile drops)
// and a 2-byte column count: 2 + 1 + 16 + 2 = 21. Change it together with ReadProfile and
// WriteProfile.
constexpr std::size_t kProfileBytes = kTagBytes + 1 + 4 * 4 + 2;
constexpr std::size_t kColumnBytes = kTagBytes + 4 + 4 + 1 + 4 * 4;
// An empty symbol leaves 2 + 4 + 1 + 4 + 32 + 4 = 47 bytes, the shortest record WriteTransaction
// can produce.
constexpr std::size_t kTransactionBytes = kTagBytes + 4 + 1 + 4 + 8 * 4 + 4;

// Adds up the blocks that ReadSymbol reads for a schema, with one byte for each text and no lots
// or category ids. Schema 1 gives 45 bytes and schema 10 gives 224. A sum that is too high would
// refuse valid files, so a block changed in ReadSymbol must be changed here too.
constexpr std::size_t MinSymbolBytes(int s)
{
    std::size_t n = 1 + 8 + 4 + 8 * 4;  // a
    if (s >= 10)
        n += 5 * 4;  // b
    if (s >= 9)
        n += 3 * 4 + 1 + 1 + 4 + 4;  // c
    if (s >= 7)
        n += 4 + 1 + 4 + 1;  // d
    if (s >= 5)
        n += 4 + 4 * 8;  // e
    if (s >= 4)
        n += 6 * 8;  // f
    if (s >= 3)
        n += 1;  // g
    if (s >= 2)
        n += 4 * 8 + 4 + 4;  // h
    // Out of numeric order because the category ids stand at the very end of the record; the 2
    // bytes are their count.
    if (s >= 8)
        n += 2;  // i
    return n;
}

// The largest document version or record schema a later version of the program could
// plausibly have written.
constexpr std::uint16_t kMaxPlausibleVersion = 64;

// Decides which view ids ReadDocument takes from a file; for other ids it falls back to the list
// of all symbols.
bool IsStoredViewId(std::uint32_t id)
{
    return id == VIEW_ALL_SYMBOLS || id == VIEW_PORTFOLIO || IsCategoryView(id);
}

// ---- reading ----

void ReadLot(CStkArchiveReader& r, CPurchaseLot& lot, int schema)
{
    // The size given to ReadFixed has to equal what the lambda takes: 8 + 8 + 4 + 8 + 8 + 4 = 40
    // bytes. The same constant bounds the lot count in ReadSymbol.
    r.ReadFixed<kLotBytes>([&](auto& in) {
        lot.m_dShares = in.ReadDouble();
        lot.m_dPrice = in.ReadDouble();
        lot.m_tPurchaseDate = in.ReadTime();
        // Both values are read into locals for every schema, so that the position moves on to the
        // creation time even when they are then dropped.
        const double commission = in.ReadDouble();
        const double reserved = in.ReadDouble();
        // Before schema 6 these two places held values of another meaning; they are dropped.
        if (schema >= 6) {
            lot.m_dCommission = commission;
            lot.m_dReserved = reserved;
        }
        lot.m_tCreated = in.ReadTime();
    });
}

void ReadCategoryIds(CStkArchiveReader& r, std::vector<std::uint16_t>& ids)
{
    // Each id takes 2 bytes, so a count is held against the bytes left before the reserve below
    // allocates for it.
    const std::uint32_t n = r.ReadCount(2);
    ids.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint16_t id = r.ReadWord();
        if (!IsCategoryView(id))
            r.Fail("category id " + std::to_string(id) + " outside 100-199");
        ids.push_back(id);
    }
}

// The record's blocks in stored order; fields of blocks the schema lacks keep the values a new
// record starts with. The runs of numbers between the texts are each read with one check.
void ReadSymbol(CStkArchiveReader& r, CStockInfo& s, int schema)
{
    // The block tests run 10, 9, 7, 5, 4, 3, 2 and then 8, which is the order in the file and must
    // not be sorted. A schema 8 record, for example, lacks the first two blocks but still ends
    // with category ids. WriteSymbol puts out the same sequence.
    r.ReadString(s.m_strSymbol);
    r.ReadFixed<8 + 4 + 4 * 8>([&](auto& in) {
        s.m_dLast = in.ReadDouble();
        s.m_tLastUpdate = in.ReadTime();
        s.m_dChange = in.ReadDouble();
        s.m_dVolume = in.ReadDouble();
        s.m_dHigh = in.ReadDouble();
        s.m_dLow = in.ReadDouble();
    });
    if (schema >= 10) {
        r.ReadFixed<5 * 4>([&](auto& in) {
            s.m_nUpdateMode = in.ReadInt();
            s.m_nReserved2 = in.ReadInt();
            s.m_nUpdateInterval = in.ReadInt();
            // Flags are stored as whole 32-bit numbers. Any value but zero counts as set, and
            // WriteSymbol stores it back as 1.
            s.m_bHistoryOverride = in.ReadInt() != 0;
            s.m_nReserved1 = in.ReadInt();
        });
    }
    if (schema >= 9) {
        r.ReadFixed<3 * 4>([&](auto& in) {
            s.m_nBidSize = in.ReadInt();
            s.m_nAskSize = in.ReadInt();
            s.m_nQuoteServer = in.ReadInt();
        });
        r.ReadString(s.m_strNotes);
        r.ReadString(s.m_strExchange);
        r.ReadFixed<4 + 4>([&](auto& in) {
            s.m_tLastTrade = in.ReadTime();
            s.m_nLastTradeSize = in.ReadInt();
        });
    }
    if (schema >= 7) {
        s.m_bSaveIntraday = r.ReadInt() != 0;
        r.ReadString(s.m_strIntradayFile);
        s.m_bSaveEndOfDay = r.ReadInt() != 0;
        r.ReadString(s.m_strEodFile);
    }
    if (schema >= 5) {
        r.ReadFixed<4 + 4 * 8>([&](auto& in) {
            s.m_nTick = in.ReadInt();
            s.m_dPERatio = in.ReadDouble();
            s.m_dEPS = in.ReadDouble();
            s.m_dDividend = in.ReadDouble();
            s.m_dYield = in.ReadDouble();
        });
    }
    if (schema >= 4) {
        r.ReadFixed<6 * 8>([&](auto& in) {
            s.m_dPercentChange = in.ReadDouble();
            s.m_dOpen = in.ReadDouble();
            s.m_dOpenInterest = in.ReadDouble();
            s.m_dPrevClose = in.ReadDouble();
            s.m_dBid = in.ReadDouble();
            s.m_dAsk = in.ReadDouble();
        });
    }
    if (schema >= 3)
        r.ReadString(s.m_strCompany);
    if (schema >= 2) {
        r.ReadFixed<4 * 8>([&](auto& in) {
            s.m_d52WeekHigh = in.ReadDouble();
            s.m_d52WeekLow = in.ReadDouble();
            s.m_dAlertHigh = in.ReadDouble();
            s.m_dAlertLow = in.ReadDouble();
        });
        // The lot count is a signed 32-bit number, unlike the category count at the end of the
        // record, so it needs its own read call; WriteSymbol matches it with WriteInt.
        const std::uint32_t lots = r.ReadIntCount(kLotBytes);
        s.m_lots.reserve(lots);
        for (std::uint32_t i = 0; i < lots; ++i) {
            // This form default-initialises the lot: a member without an initialiser of its own
            // stays indeterminate until ReadLot sets it. For schemas below 6, ReadLot leaves
            // commission and reserved alone, so those two depend on their initialisers.
            auto lot = std::make_unique_for_overwrite<CPurchaseLot>();
            ReadLot(r, *lot, schema);
            s.m_lots.push_back(std::move(lot));
        }
        s.m_nReserved3 = r.ReadInt();
    }
    if (schema >= 8)
        ReadCategoryIds(r, s.m_categoryIds);
}

// Expects the object tag to have been read already by ReadProfile. The field order is the one in
// the inner loop of WriteProfile.
void ReadColumn(CStkArchiveReader& r, CColumnInfo& c)
{
    c.m_nFieldId = r.ReadInt();
    c.m_bShown = r.ReadDword() != 0;
    r.ReadString(c.m_strTitle);
    c.m_nAlign = r.ReadInt();
    c.m_nWidth = r.ReadInt();
    c.m_nReserved1 = r.ReadInt();
    c.m_nReserved2 = r.ReadInt();
}

// Starts behind the profile's own tag, which ReadProfiles has taken, and reads the tag of each
// column itself.
std::unique_ptr<CColumnProfile> ReadProfile(CStkArchiveReader& r)
{
    auto p = std::make_unique<CColumnProfile>();
    r.ReadString(p->m_strName);
    p->m_nSortField = r.ReadInt();
    p->m_bSortAscending = r.ReadDword() != 0;
    // Two values without a place in the profile. They must still be read to reach the column
    // count; WriteProfile stores zeros for them.
    r.ReadDword();
    r.ReadDword();
    const std::uint32_t n = r.ReadObjectCount(kStkColumnInfoClass, kColumnBytes);
    p->m_columns.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        r.ReadNonNullObjectTag(kStkColumnInfoClass);
        auto c = std::make_unique<CColumnInfo>();
        ReadColumn(r, *c);
        p->m_columns.push_back(std::move(c));
    }
    return p;
}

// Hands the profiles back instead of adding them to the document, because ReadDocument adopts them
// from version 10 on but for versions 8 and 9 only needs to get past them.
std::vector<std::unique_ptr<CColumnProfile>> ReadProfiles(CStkArchiveReader& r)
{
    const std::uint32_t n = r.ReadObjectCount(kStkColumnProfileClass, kProfileBytes);
    std::vector<std::unique_ptr<CColumnProfile>> profiles;
    profiles.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        r.ReadNonNullObjectTag(kStkColumnProfileClass);
        profiles.push_back(ReadProfile(r));
    }
    return profiles;
}

std::unique_ptr<CTransaction> ReadTransaction(CStkArchiveReader& r)
{
    const Time64 tDate = r.ReadTime();
    // Stays a view until the transaction is built below, where the one copy of the text is made.
    const std::string_view symbol = r.ReadStringView();
    int nType = 0;
    double dBasis = 0, dShares = 0, dPrice = 0, dCommission = 0;
    Time64 tCreated = 0;
    // Type, four doubles and creation time: 4 + 32 + 4 = 40 bytes. The date and the symbol come
    // earlier in the record, so they are read separately.
    r.ReadFixed<4 + 4 * 8 + 4>([&](auto& in) {
        nType = in.ReadInt();
        dBasis = in.ReadDouble();
        dShares = in.ReadDouble();
        dPrice = in.ReadDouble();
        dCommission = in.ReadDouble();
        tCreated = in.ReadTime();
    });
    // Made whole in one go, the text straight from the image: a file holds them by the ten
    // thousand. (make_unique cannot take the members by name.)
    // NOLINTNEXTLINE(modernize-make-unique)
    return std::unique_ptr<CTransaction>(new CTransaction{.m_tDate = tDate,
                                                          .m_strSymbol = std::string(symbol),
                                                          .m_nType = nType,
                                                          .m_dBasis = dBasis,
                                                          .m_dShares = dShares,
                                                          .m_dPrice = dPrice,
                                                          .m_dCommission = dCommission,
                                                          .m_tCreated = tCreated});
}

// Names stored in a file are only ever names inside their directory.
void MakeStoredNamesSafe(CStockInfo& s)
{
    // Has to run after ReadDocument has upper-cased the symbol, since the fallback names are made
    // from it: with upper-casing on, "msft" gives "MSFT.txt". The symbol comes from the file as
    // well, so the fallback goes through the same cleaning as a stored name.
    MakeSafeFileNameInPlace(s.m_strIntradayFile);
    MakeSafeFileNameInPlace(s.m_strEodFile);
    if (s.m_strIntradayFile.empty())
        s.m_strIntradayFile = MakeSafeFileName(s.m_strSymbol + ".txt");
    if (s.m_strEodFile.empty())
        s.m_strEodFile = MakeSafeFileName(s.m_strSymbol + ".txt");
}

// Reads the image from front to back, with the version choosing the document's blocks and the
// schema those of each symbol record. Nothing in the file says where a block begins, so one wrong
// test shifts everything after it. Contents go into the document as they are read; ReadStkImage
// empties it again when the reading fails.
void ReadDocument(CStkArchiveReader& r, CQuotewellDoc& doc, std::uint16_t& version)
{
    // Stored in the caller's variable before the checks, so the result carries the number even for
    // a refused file. With the current version at 12, 0 and 65 are reported as no document, and 13
    // to 64 as a newer version.
    version = r.ReadWord();
    // Versions and schemas grew one at a time: a word far beyond the current one was never
    // written by any version, so the bytes are no portfolio at all.
    if (version == 0 || version > kMaxPlausibleVersion)
        r.Fail("document version " + std::to_string(version), StkFault::NotADocument);
    // A newer file read as this version and saved back would lose what it adds.
    if (version > DOC_VERSION)
        r.Fail("document version " + std::to_string(version) + ", newer than " +
                   std::to_string(DOC_VERSION),
               StkFault::NewerVersion);
    // One schema serves all symbol records of the file. It is checked in the same two steps as the
    // version, before any record is read with it.
    const std::uint16_t schema = r.ReadWord();
    if (schema == 0 || schema > kMaxPlausibleVersion)
        r.Fail("symbol record schema " + std::to_string(schema), StkFault::NotADocument);
    if (schema > STOCKINFO_SCHEMA)
        r.Fail("symbol record schema " + std::to_string(schema) + ", newer than " +
                   std::to_string(STOCKINFO_SCHEMA),
               StkFault::NewerVersion);
    // Version 2 has two more values ahead of the reserved one, so 12 bytes stand here in version
    // 2, 4 bytes from version 3 on, and none in version 1.
    if (version == 2) {
        r.ReadDword();
        r.ReadDword();
    }
    if (version >= 2)
        doc.m_dwReserved = r.ReadDword();

    const bool bForceUpper = doc.GetSettings().m_bForceUpper;
    // The least record size ties the count to the bytes left: with schema 10 and 224 bytes a
    // record, 2240 bytes can hold no more than 10 symbols. ReserveSymbols then gets a count the
    // file could really contain.
    const std::uint32_t nSymbols = r.ReadDwordCount(MinSymbolBytes(schema));
    doc.ReserveSymbols(nSymbols);
    for (std::uint32_t i = 0; i < nSymbols; ++i) {
        // A new record holds the values Init gives; it is made with its members' own
        // initialisers only (make_unique would clear the whole record first).
        auto s = std::make_unique_for_overwrite<CStockInfo>();
        ReadSymbol(r, *s, schema);
        if (bForceUpper)
            MakeUpperAscii(s->m_strSymbol);
        MakeStoredNamesSafe(*s);
        // The document owns the record from here on, so the changes to its symbol and file names
        // are made before this call.
        doc.AdoptSymbol(std::move(s));
    }
    // The lists made from the records, while the records are still in the cache.
    doc.RebuildPortfolio();
    doc.RebuildCategoryMembers();

    if (version >= 4) {
        const std::uint32_t n = r.ReadObjectCount(kStkCategoryClass, kCategoryEntryBytes, 2);
        for (std::uint32_t i = 0; i < n; ++i) {
            // A category entry begins with its id and the tag follows, while in the other object
            // lists each entry begins with the tag.
            const std::uint16_t id = r.ReadWord();
            r.ReadNonNullObjectTag(kStkCategoryClass);
            auto c = std::make_unique<CCategory>();
            r.ReadString(c->m_strName);
            r.ReadString(c->m_strSecond);
            if (!IsCategoryView(id))
                r.Fail("category id " + std::to_string(id) + " outside 100-199");
            // A repeated id refuses the file; otherwise the second category would be set over the
            // first.
            if (doc.GetCategory(id))
                r.Fail("category id " + std::to_string(id) + " stored twice");
            doc.SetCategory(id, std::move(c));
        }
    }
    if (version >= 5) {
        std::string name = r.ReadString();
        // Cuts off a directory written with either kind of slash: "C:\data\quotes.txt" becomes
        // "quotes.txt". A name that ends in a slash becomes empty before it is cleaned.
        const std::size_t slash = name.find_last_of("/\\");
        if (slash != std::string::npos)
            name.erase(0, slash + 1);
        doc.m_strExportFile = MakeSafeFileName(name);
    }
    // The credentials stand between the export file name and the view id, so this block cannot be
    // joined with the other version 12 test further down.
    if (version >= 12)
        doc.m_strCredentials = r.ReadString();
    if (version >= 6) {
        const std::uint32_t view = r.ReadDword();
        // An unknown view id does not refuse the file, since the full symbol list can stand in for
        // it.
        doc.m_nCurrentView = IsStoredViewId(view) ? static_cast<int>(view) : VIEW_ALL_SYMBOLS;
    }
    // A time that these two versions stored here; it is read to get past it and then dropped.
    if (version == 7 || version == 8)
        r.ReadTime();
    if (version == 8 || version == 9) {
        ReadProfiles(r);  // these versions' profiles are not used any more
        r.ReadString();
    }
    // Files below version 10 adopt no profile here, and OpenStkImage makes one for them.
    if (version >= 10)
        for (auto& p : ReadProfiles(r))
            doc.AdoptViewProfile(std::move(p));
    // The counterpart of the zero word that WriteStkImage puts before the transaction count.
    if (version >= 12)
        r.ReadWord();
    if (version >= 11) {
        const std::uint32_t n = r.ReadObjectCount(kStkTransactionClass, kTransactionBytes);
        // Collected first and handed over in one call, so that the document learns about the order
        // of the whole list at once.
        std::vector<std::unique_ptr<CTransaction>> list;
        list.reserve(n);
        bool bInDateOrder = true;
        // The lowest possible time, so the first transaction cannot count as out of order.
        Time64 tPrevious = std::numeric_limits<Time64>::min();
        for (std::uint32_t i = 0; i < n; ++i) {
            r.ReadNonNullObjectTag(kStkTransactionClass);
            list.push_back(ReadTransaction(r));
            // Equal dates are in order: 100, 200, 200 keeps the flag, while 100, 300, 200 clears
            // it at the third entry.
            if (list.back()->m_tDate < tPrevious)
                bInDateOrder = false;
            tPrevious = list.back()->m_tDate;
        }
        // Stored in date order; a file out of order is put in order once.
        doc.AddTransactions(std::move(list), bInDateOrder);
    }
    // Bytes left over mean that the blocks read do not match the ones written, so the values
    // already read cannot be relied on either.
    if (!r.AtEnd())
        r.Fail("data after the end of the document");
}

// ---- writing ----

void WriteLot(CStkArchiveWriter& w, const CPurchaseLot& lot)
{
    // Same order and widths as ReadLot, 40 bytes in all, with all six values written because the
    // current schema is above 6.
    w.WriteDouble(lot.m_dShares);
    w.WriteDouble(lot.m_dPrice);
    w.WriteTime(lot.m_tPurchaseDate);
    w.WriteDouble(lot.m_dCommission);
    w.WriteDouble(lot.m_dReserved);
    w.WriteTime(lot.m_tCreated);
}

// Writes every block without asking for a schema, so its output has to be exactly what ReadSymbol
// expects for STOCKINFO_SCHEMA. A new field needs a higher schema number, a test in ReadSymbol and
// its bytes in MinSymbolBytes; otherwise existing files would be read out of step.
void WriteSymbol(CStkArchiveWriter& w, const CStockInfo& s)
{
    w.WriteString(s.m_strSymbol);
    w.WriteDouble(s.m_dLast);
    w.WriteTime(s.m_tLastUpdate);
    w.WriteDouble(s.m_dChange);
    w.WriteDouble(s.m_dVolume);
    w.WriteDouble(s.m_dHigh);
    w.WriteDouble(s.m_dLow);
    w.WriteInt(s.m_nUpdateMode);
    w.WriteInt(s.m_nReserved2);
    w.WriteInt(s.m_nUpdateInterval);
    w.WriteInt(s.m_bHistoryOverride ? 1 : 0);
    w.WriteInt(s.m_nReserved1);
    w.WriteInt(s.m_nBidSize);
    w.WriteInt(s.m_nAskSize);
    w.WriteInt(s.m_nQuoteServer);
    w.WriteString(s.m_strNotes);
    w.WriteString(s.m_strExchange);
    w.WriteTime(s.m_tLastTrade);
    w.WriteInt(s.m_nLastTradeSize);
    w.WriteInt(s.m_bSaveIntraday ? 1 : 0);
    w.WriteString(s.m_strIntradayFile);
    w.WriteInt(s.m_bSaveEndOfDay ? 1 : 0);
    w.WriteString(s.m_strEodFile);
    w.WriteInt(s.m_nTick);
    w.WriteDouble(s.m_dPERatio);
    w.WriteDouble(s.m_dEPS);
    w.WriteDouble(s.m_dDividend);
    w.WriteDouble(s.m_dYield);
    w.WriteDouble(s.m_dPercentChange);
    w.WriteDouble(s.m_dOpen);
    w.WriteDouble(s.m_dOpenInterest);
    w.WriteDouble(s.m_dPrevClose);
    w.WriteDouble(s.m_dBid);
    w.WriteDouble(s.m_dAsk);
    w.WriteString(s.m_strCompany);
    w.WriteDouble(s.m_d52WeekHigh);
    w.WriteDouble(s.m_d52WeekLow);
    w.WriteDouble(s.m_dAlertHigh);
    w.WriteDouble(s.m_dAlertLow);
    // The count goes out as a signed 32-bit number, and a larger one would turn negative in the
    // cast below. The exception ends in WriteStkImage as a failed write.
    if (s.m_lots.size() > 0x7FFFFFFF)
        throw CStkFormatError("too many purchase tranches");
    w.WriteInt(static_cast<std::int32_t>(s.m_lots.size()));
    for (const auto& lot : s.m_lots)
        WriteLot(w, *lot);
    w.WriteInt(s.m_nReserved3);
    w.WriteCount(s.m_categoryIds.size());
    for (std::uint16_t id : s.m_categoryIds)
        w.WriteWord(id);
}

void WriteProfile(CStkArchiveWriter& w, const CColumnProfile& p)
{
    w.WriteObjectTag(kStkColumnProfileClass);
    w.WriteString(p.m_strName);
    w.WriteInt(p.m_nSortField);
    w.WriteDword(p.m_bSortAscending ? 1 : 0);
    // Fill the two places that ReadProfile reads and drops; without them the column count would be
    // read from the wrong position.
    w.WriteDword(0);
    w.WriteDword(0);
    w.WriteCount(p.m_columns.size());
    for (const auto& c : p.m_columns) {
        w.WriteObjectTag(kStkColumnInfoClass);
        w.WriteInt(c->m_nFieldId);
        w.WriteDword(c->m_bShown ? 1 : 0);
        w.WriteString(c->m_strTitle);
        w.WriteInt(c->m_nAlign);
        w.WriteInt(c->m_nWidth);
        w.WriteInt(c->m_nReserved1);
        w.WriteInt(c->m_nReserved2);
    }
}

// The tag is written here, but on reading it is taken by ReadDocument before it calls
// ReadTransaction.
void WriteTransaction(CStkArchiveWriter& w, const CTransaction& t)
{
    w.WriteObjectTag(kStkTransactionClass);
    w.WriteTime(t.m_tDate);
    w.WriteString(t.m_strSymbol);
    w.WriteInt(t.m_nType);
    w.WriteDouble(t.m_dBasis);
    w.WriteDouble(t.m_dShares);
    w.WriteDouble(t.m_dPrice);
    w.WriteDouble(t.m_dCommission);
    w.WriteTime(t.m_tCreated);
}

}  // namespace

CStkReadResult ReadStkImage(CQuotewellDoc& doc, std::string_view image)
{
    CStkReadResult result;
    // The old contents go before the first byte is looked at, so a failed read cannot bring them
    // back; the document ends up empty instead.
    doc.DeleteContents();
    // The guard belongs to the file: a file without credentials opens unguarded.
    doc.m_strCredentials.clear();
    try {
        // The reader works on the caller's image, which has to stay alive until ReadDocument
        // returns.
        CStkArchiveReader r(image);
        ReadDocument(r, doc, result.nVersion);
    } catch (const CStkFormatError& e) {
        // Empty and unmodified, as every failed open leaves it: a modified flag kept from the
        // previous contents would offer to save this empty document over a file.
        doc.DeleteContents();
        doc.m_strCredentials.clear();
        doc.SetModifiedFlag(false);
        result.strError = e.what();
        result.fault = e.Fault();
        return result;
    }
    // Filling the document from a file is not an edit, so it starts out with nothing to save.
    doc.SetModifiedFlag(false);
    result.bOk = true;
    return result;
}

// Builds the file in memory in the order ReadDocument follows for the current version, leaving out
// the blocks that belong to older versions alone. A format error thrown by any of the write
// helpers ends here, and no partial image is returned.
std::optional<std::string> WriteStkImage(const CQuotewellDoc& doc, std::string* pError)
{
    try {
        CStkArchiveWriter w;
        // Room for the usual record sizes, so the image is not copied while it grows.
        w.Reserve(64 + static_cast<std::size_t>(doc.GetSymbolCount()) * 400 +
                  static_cast<std::size_t>(doc.GetTransactionCount()) * 72);
        w.WriteWord(DOC_VERSION);
        w.WriteWord(STOCKINFO_SCHEMA);
        w.WriteDword(doc.m_dwReserved);
        // A full 32-bit count, read back with ReadDwordCount, whereas the lists further down use
        // WriteCount.
        w.WriteDword(static_cast<std::uint32_t>(doc.GetSymbolCount()));
        for (const CStockInfo* s : doc.GetSymbols())
            WriteSymbol(w, *s);
        w.WriteCount(doc.GetCategories().size());
        for (const auto& [id, category] : doc.GetCategories()) {
            w.WriteWord(id);
            w.WriteObjectTag(kStkCategoryClass);
            w.WriteString(category->m_strName);
            w.WriteString(category->m_strSecond);
        }
        w.WriteString(doc.m_strExportFile);
        w.WriteString(doc.m_strCredentials);
        w.WriteDword(static_cast<std::uint32_t>(doc.m_nCurrentView));
        w.WriteCount(static_cast<std::size_t>(doc.GetViewProfileCount()));
        for (int i = 0; i < doc.GetViewProfileCount(); ++i)
            WriteProfile(w, *doc.GetViewProfile(i));
        // The word that ReadDocument drops from version 12 on; it has to stand between the
        // profiles and the transactions.
        w.WriteWord(0);
        w.WriteCount(static_cast<std::size_t>(doc.GetTransactionCount()));
        for (int i = 0; i < doc.GetTransactionCount(); ++i)
            WriteTransaction(w, *doc.GetTransaction(i));
        return w.Take();
    } catch (const CStkFormatError& e) {
        if (pError)
            *pError = e.what();
        return std::nullopt;
    }
}

// Goes through the document instead of calling SaveDocumentFile directly, so a save through the
// port takes the same path as the document's own Save.
bool CDocumentFileSaver::SaveDocument(CQuotewellDoc& doc, const std::string& path)
{
    return doc.OnSaveDocument(path);
}

void CDocumentFileSaver::SaveEndOfDayHistory(CQuotewellDoc& doc)
{
    doc.SaveEndOfDayHistory();
}

// ---- the document's open and save ----

namespace {

// The first line names the file and says what is wrong in plain words; the second holds the
// technical detail.
constexpr std::string_view kOpenFailedText = "Unable to open the document '%s'.\n%s";
// SubstituteArgs fills the first place with the path and the second with the error text, so each
// of these texts has to keep that order.
constexpr std::string_view kNotADocumentText = "'%s' is not a portfolio file.\n(%s)";
constexpr std::string_view kNewerVersionText =
    "'%s' was written by a newer version of the program and cannot be opened.\n(%s)";
constexpr std::string_view kDamagedText = "'%s' is damaged and cannot be opened.\n(%s)";
constexpr std::string_view kSaveFailedText = "Unable to save the document '%s'.\n%s";
constexpr std::string_view kChangedOnDiskText =
    "'%s' has been changed by another program since it was opened or last saved here.\n"
    "Do you want to overwrite it?";
constexpr std::string_view kInvalidCredentialsText =
    "Invalid user name or password;  Please try again.";
constexpr std::string_view kDocumentRealm = "document";

// Without a prompt port the message is dropped and the caller carries on. The answer is ignored,
// as Ok is the one button offered.
void Tell(CQuotewellDoc& doc, std::string_view text, PromptIcon icon = PromptIcon::ForButtons)
{
    if (IPromptPort* p = doc.GetPorts().pPrompt)
        p->Ask(text, PromptButtons::Ok, icon);
}

// The name of the profile an older file's current view gets.
std::string ViewProfileName(const CQuotewellDoc& doc)
{
    if (doc.m_nCurrentView == VIEW_PORTFOLIO)
        return std::string(LoadString(IDS_PORTFOLIO));
    // A view can point to a category the file does not define; the name then falls through to the
    // one for all symbols.
    if (IsCategoryView(static_cast<unsigned>(doc.m_nCurrentView)))
        if (const CCategory* c = doc.GetCategory(static_cast<std::uint16_t>(doc.m_nCurrentView)))
            return c->m_strName;
    return std::string(LoadString(IDS_ALL_SYMBOLS));
}

// Cash accounts of files before transactions kept their balance without a holding.
void AddCashLots(CQuotewellDoc& doc)
{
    for (CStockInfo* s : doc.GetSymbols()) {
        // An account that already has shares is left alone, so its balance is not counted twice.
        if (!s->IsCash() || s->GetShares() != 0)
            continue;
        auto lot = std::make_unique<CPurchaseLot>();
        // One share priced at the balance keeps the value: with 2500 in m_dLast, the lot is 1 x
        // 2500.
        lot->m_dShares = 1.0;
        lot->m_dPrice = s->m_dLast;
        s->AddLot(std::move(lot));
    }
}

// Asks until the entered credentials open the document or the user cancels.
bool CheckDocumentCredentials(CQuotewellDoc& doc)
{
    // Without a port nobody can be asked, so the guarded document counts as refused and
    // OpenStkImage empties it.
    ICredentialsPort* port = doc.GetPorts().pCredentials;
    if (!port)
        return false;
    while (true) {
        const std::optional<CCredentials> c = port->PromptForCredentials(kDocumentRealm);
        if (!c)
            return false;
        // User and password joined by a colon and encoded: "ann" and "x" give "ann:x" and then
        // "YW5uOng=". Both CredentialsMatch and ProtectCredentials are given this form.
        const std::string entered = Base64Encode(c->strUser + ":" + c->strPassword);
        if (CredentialsMatch(doc.m_strCredentials, entered)) {
            // An earlier file kept the reversible form; from now on only the hash is kept.
            if (!IsProtectedCredentials(doc.m_strCredentials))
                doc.m_strCredentials = ProtectCredentials(entered);
            return true;
        }
        Tell(doc, kInvalidCredentialsText);
    }
}

}  // namespace

bool OpenStkImage(CQuotewellDoc& doc, std::string_view image, std::string* pError, StkFault* pFault)
{
    // The conversion steps below go by the version in this result, since the document itself does
    // not keep it.
    const CStkReadResult r = ReadStkImage(doc, image);
    if (!r.bOk) {
        if (pError)
            *pError = r.strError;
        if (pFault)
            *pFault = r.fault;
        return false;
    }
    // Profiles are kept from version 10 on. An older file gets one with the default columns, named
    // after the view it was saved in, so the view and the categories must have been read by now.
    if (r.nVersion < 10) {
        CColumnProfile* p = doc.NewViewProfile(ViewProfileName(doc).c_str());
        CQuotewellDoc::ApplyDefaultColumns(p);
        doc.SetCurrentViewProfile(p);
    }
    // Has to come before AddCashLots: files up to version 10 go through both steps, and the cash
    // lots made there must not be among the lots this one finds.
    if (r.nVersion <= 10)
        doc.ConvertLotsToTransactions();
    if (r.nVersion <= 11) {
        AddCashLots(doc);
        // The new cash tranches are holdings too.
        doc.RebuildPortfolio();
    }

    // Conversions end at version 11 and the guard begins at 12, so no file goes through both. The
    // prompt comes last in the condition and appears just for a file that has credentials.
    if (r.nVersion >= 12 && !doc.m_strCredentials.empty() && !CheckDocumentCredentials(doc)) {
        doc.DeleteContents();
        doc.m_strCredentials.clear();
        doc.SetModifiedFlag(false);
        // An empty text marks a refusal at the credentials step, which OpenDocumentFile takes as a
        // sign to show no message.
        if (pError)
            pError->clear();
        return false;
    }
    return true;
}

bool OpenDocumentFile(CQuotewellDoc& doc, const std::string& path)
{
    std::string image, error;
    std::string_view message = kOpenFailedText;
    CFileStamp stamp;
    // The stamp describes the file as it was read; it is kept further down for the comparison
    // SaveDocumentFile makes.
    bool bOk = ReadWholeFile(path, image, &error, kMaxStkFileBytes, &stamp);
    if (!bOk) {
        // ReadStkImage has not run in this case, so the emptying it does on failure is repeated
        // here.
        doc.DeleteContents();
        doc.m_strCredentials.clear();
        doc.SetModifiedFlag(false);
    } else {
        StkFault fault = StkFault::Damaged;
        bOk = OpenStkImage(doc, image, &error, &fault);
        // Chosen even when the open succeeded or the credentials were refused; in those cases the
        // text is not shown.
        message = fault == StkFault::NotADocument   ? kNotADocumentText
                  : fault == StkFault::NewerVersion ? kNewerVersionText
                                                    : kDamagedText;
    }
    if (!bOk) {
        // The emptied document is a new one: a Save must not write it over the file that
        // was open before.
        doc.SetPathName({});
        if (!error.empty())
            Tell(doc, SubstituteArgs(message, {path, error}), PromptIcon::Warning);
        return false;
    }
    doc.SetPathName(path);
    // Set after success alone. The path is stored with its links resolved, so a later save through
    // another name of the same file still finds it.
    doc.m_diskState = CQuotewellDoc::CDiskState{ResolveLinks(path), stamp};
    return true;
}

bool SaveDocumentFile(CQuotewellDoc& doc, const std::string& path)
{
    // The second test keeps an already protected value from being protected again, which would
    // stop the user's password from matching.
    if (!doc.m_strCredentials.empty() && !IsProtectedCredentials(doc.m_strCredentials))
        doc.m_strCredentials = ProtectCredentials(doc.m_strCredentials);
    // Another copy of the program (or anything else) may have saved the file since this
    // document read or wrote it: the last save would silently win.
    const std::string target = ResolveLinks(path);
    // Saving to another path skips the question, as the stamp says nothing about that file.
    if (doc.m_diskState && doc.m_diskState->strPath == target) {
        const std::optional<CFileStamp> now = GetFileStamp(target);
        IPromptPort* pPrompt = doc.GetPorts().pPrompt;
        // No current stamp, as for a file that is gone, lets the save go ahead without a question.
        // A changed stamp without a prompt port refuses the save, because nobody can agree to the
        // overwriting.
        if (now && *now != doc.m_diskState->stamp &&
            (!pPrompt || pPrompt->Ask(SubstituteArgs(kChangedOnDiskText, {path}),
                                      PromptButtons::YesNo) != PromptAnswer::Yes))
            return false;
    }
    std::string error;
    CFileStamp stamp;
    const std::optional<std::string> image = WriteStkImage(doc, &error);
    // The image is complete before the disk is touched, and when building it failed the write is
    // not tried. Either step leaves its reason in the same error text.
    if (!image || !WriteFileAtomic(path, *image, &error, &stamp)) {
        Tell(doc, SubstituteArgs(kSaveFailedText, {path, error}), PromptIcon::Warning);
        return false;
    }
    // Takes the stamp of the file just written; with the old one, the next save would mistake this
    // write for a change by another program.
    doc.m_diskState = CQuotewellDoc::CDiskState{target, stamp};
    doc.SetModifiedFlag(false);
    return true;
}

}  // namespace tickora
