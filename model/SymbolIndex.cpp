/*
 * Maps record addresses and symbol texts to list positions through two hash tables whose slots
 * hold entry numbers. Add rejects a known record, grows both tables if needed, appends the entries
 * and then places their numbers; the getters follow the same probe path until a match or a free
 * slot. The tables stay at most half full, so every probe ends. Single entries are never removed:
 * Clear frees all slots at once, so no gap can cut a probe path short.
 */
#include "model/SymbolIndex.h"

#include <algorithm>
#include <functional>

namespace tickora {

namespace {

// Must be a power of two: GrowFor only doubles it, and the probes use the size less one as a bit
// mask.
constexpr std::size_t kLeastSlots = 16;

}  // namespace

std::size_t CSymbolIndex::HashRecord(const CStockInfo* pRecord)
{
    // Records are aligned and close together: mix the address so neighbours spread out.
    std::uint64_t v = reinterpret_cast<std::uintptr_t>(pRecord);
    // The table mask keeps only low bits, which alignment leaves alike in many addresses, so the
    // shifts bring higher bits down.
    v ^= v >> 33;
    v *= 0xFF51AFD7ED558CCDull;
    v ^= v >> 33;
    return static_cast<std::size_t>(v);
}

std::size_t CSymbolIndex::HashText(std::string_view text)
{
    return std::hash<std::string_view>{}(text);
}

void CSymbolIndex::Clear()
{
    // Without entries the slots are all free already, so a repeated Clear skips the fill.
    if (m_records.empty() && m_texts.empty())
        return;
    std::fill(m_recordSlots.begin(), m_recordSlots.end(), -1);
    std::fill(m_textSlots.begin(), m_textSlots.end(), -1);
    m_records.clear();
    m_texts.clear();
}

void CSymbolIndex::Reserve(std::size_t nRecords)
{
    if (nRecords * 2 > m_recordSlots.size())
        GrowFor(nRecords);
    m_records.reserve(nRecords);
    m_texts.reserve(nRecords);
}

void CSymbolIndex::Place(std::vector<std::int32_t>& slots, std::size_t hash, std::size_t nEntry)
{
    const std::size_t mask = slots.size() - 1;
    std::size_t i = hash & mask;
    while (slots[i] >= 0)
        i = (i + 1) & mask;
    slots[i] = static_cast<std::int32_t>(nEntry);
}

void CSymbolIndex::GrowFor(std::size_t nRecords)
{
    // For 9 records 16 slots are fewer than 18, so the tables get 32.
    std::size_t nSlots = kLeastSlots;
    while (nSlots < nRecords * 2)
        nSlots *= 2;
    // Both tables are built aside and swapped in last; if an allocation throws, the old ones still
    // serve.
    std::vector<std::int32_t> recordSlots(nSlots, -1);
    std::vector<std::int32_t> textSlots(nSlots, -1);
    for (std::size_t k = 0; k < m_records.size(); ++k)
        Place(recordSlots, HashRecord(m_records[k].pRecord), k);
    for (std::size_t k = 0; k < m_texts.size(); ++k)
        Place(textSlots, m_texts[k].hash, k);
    m_recordSlots.swap(recordSlots);
    m_textSlots.swap(textSlots);
}

int CSymbolIndex::FindRecordEntry(const CStockInfo* pRecord) const
{
    if (m_recordSlots.empty() || !pRecord)
        return -1;
    const std::size_t mask = m_recordSlots.size() - 1;
    for (std::size_t i = HashRecord(pRecord) & mask;; i = (i + 1) & mask) {
        const std::int32_t k = m_recordSlots[i];
        // A free slot holds -1, which is also the answer for a record not found.
        if (k < 0 || m_records[static_cast<std::size_t>(k)].pRecord == pRecord)
            return k;
    }
}

int CSymbolIndex::FindTextEntry(std::string_view text, std::size_t hash) const
{
    if (m_textSlots.empty())
        return -1;
    const std::size_t mask = m_textSlots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::int32_t k = m_textSlots[i];
        if (k < 0)
            return -1;
        const TextEntry& e = m_texts[static_cast<std::size_t>(k)];
        // Comparing the stored hash first spares most text comparisons along a probe path.
        if (e.hash == hash && e.text == text)
            return k;
    }
}

int CSymbolIndex::GetPosition(const CStockInfo* pRecord) const
{
    const int k = FindRecordEntry(pRecord);
    return k < 0 ? -1 : m_records[static_cast<std::size_t>(k)].nPosition;
}

int CSymbolIndex::GetFirstPosition(std::string_view text) const
{
    const int k = FindTextEntry(text, HashText(text));
    return k < 0 ? -1 : m_texts[static_cast<std::size_t>(k)].nPosition;
}

bool CSymbolIndex::Add(const CStockInfo* pRecord, std::string_view text, int nPosition)
{
    if (!pRecord || FindRecordEntry(pRecord) >= 0)
        return false;
    // Passing the slot count as a record count doubles the tables: the 9th record meets 16 slots,
    // and GrowFor(16) makes 32.
    if ((m_records.size() + 1) * 2 > m_recordSlots.size())
        GrowFor(std::max(m_records.size() + 1, m_recordSlots.size()));
    const std::size_t hash = HashText(text);
    const bool bNewText = FindTextEntry(text, hash) < 0;
    // Makes room now, so that the push_back of the record further down cannot reallocate.
    if (m_records.size() == m_records.capacity())
        m_records.reserve(std::max<std::size_t>(kLeastSlots, m_records.size() * 2));
    if (bNewText)
        m_texts.push_back(TextEntry{hash, std::string(text), nPosition});
    // Nothing can throw from here on: the index stays whole when an allocation fails.
    m_records.push_back(RecordEntry{pRecord, nPosition});
    Place(m_recordSlots, HashRecord(pRecord), m_records.size() - 1);
    if (bNewText)
        Place(m_textSlots, hash, m_texts.size() - 1);
    return true;
}

}  // namespace tickora
