// The document's two look-ups into its symbol list: the position of a record, and the first
// position of a symbol text. Flat tables with linear probing: a document read from a file
// indexes thousands of symbols at once and drops them all again on the next open, which
// node-based maps do with an allocation and a cache miss per entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tickora {

class CStockInfo;

class CSymbolIndex {
public:
    // Empties the index; the room stays for the next document.
    void Clear();
    // Room for that many records without growing.
    void Reserve(std::size_t nRecords);
    std::size_t GetCount() const { return m_records.size(); }

    // -1 when the record is not indexed.
    int GetPosition(const CStockInfo* pRecord) const;
    // The position of the first record indexed with that text; -1 when none.
    int GetFirstPosition(std::string_view text) const;
    // Indexes a record at a position; its text is kept as it is now and counts only when no
    // record indexed before had it. False, and nothing changes, when the record is indexed
    // already.
    bool Add(const CStockInfo* pRecord, std::string_view text, int nPosition);

private:
    struct RecordEntry {
        const CStockInfo* pRecord;
        int nPosition;
    };
    struct TextEntry {
        std::size_t hash;
        std::string text;
        int nPosition;
    };

    static std::size_t HashRecord(const CStockInfo* pRecord);
    static std::size_t HashText(std::string_view text);
    int FindRecordEntry(const CStockInfo* pRecord) const;
    int FindTextEntry(std::string_view text, std::size_t hash) const;
    static void Place(std::vector<std::int32_t>& slots, std::size_t hash, std::size_t nEntry);
    // Tables of at least twice as many slots as records, so probes stay short.
    void GrowFor(std::size_t nRecords);

    // The entries in the order they were added; the tables hold their numbers (-1 = a free
    // slot), four bytes a slot, so a large document's tables stay in the cache.
    std::vector<RecordEntry> m_records;
    std::vector<TextEntry> m_texts;
    std::vector<std::int32_t> m_recordSlots;  // a power of two in size, or empty
    std::vector<std::int32_t> m_textSlots;    // as many slots as m_recordSlots
};

}  // namespace tickora
