// The document's two look-ups into its symbol list: the position of a record, and the first
// position of a symbol text. Flat tables with linear probing: a document read from a file
// indexes thousands of symbols at once and drops them all again on the next open, which
// node-based maps do with an allocation and a cache miss per entry.
#pragma once

#include <cstddef>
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
    std::size_t GetCount() const { return m_nRecords; }

    // -1 when the record is not indexed.
    int GetPosition(const CStockInfo* pRecord) const;
    // The position of the first record indexed with that text; -1 when none.
    int GetFirstPosition(std::string_view text) const;
    // Indexes a record at a position; its text is kept as it is now and counts only when no
    // record indexed before had it. False, and nothing changes, when the record is indexed
    // already.
    bool Add(const CStockInfo* pRecord, std::string_view text, int nPosition);

private:
    struct PositionSlot {
        const CStockInfo* pRecord = nullptr;  // null = free
        int nPosition = -1;
    };
    struct TextSlot {
        std::size_t hash = 0;
        int nEntry = -1;  // into m_texts; -1 = free
    };
    struct TextEntry {
        std::string text;
        int nPosition;
    };

    static std::size_t HashRecord(const CStockInfo* pRecord);
    static std::size_t HashText(std::string_view text);
    const PositionSlot* FindPositionSlot(const CStockInfo* pRecord) const;
    int FindTextEntry(std::string_view text, std::size_t hash) const;
    void PlaceText(std::size_t hash, int nEntry);
    // Tables of at least twice as many slots as records, so probes stay short.
    void GrowFor(std::size_t nRecords);

    std::vector<PositionSlot> m_positions;  // a power of two in size, or empty
    std::vector<TextSlot> m_textSlots;      // as many slots as m_positions
    std::vector<TextEntry> m_texts;         // in the order they were added
    std::size_t m_nRecords = 0;
};

}  // namespace tickora
