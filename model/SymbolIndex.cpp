#include "model/SymbolIndex.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace tickora {

namespace {

constexpr std::size_t kLeastSlots = 16;

}  // namespace

std::size_t CSymbolIndex::HashRecord(const CStockInfo* pRecord)
{
    // Records are aligned and close together: mix the address so neighbours spread out.
    std::uint64_t v = reinterpret_cast<std::uintptr_t>(pRecord);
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
    if (m_nRecords == 0 && m_texts.empty())
        return;
    std::fill(m_positions.begin(), m_positions.end(), PositionSlot{});
    std::fill(m_textSlots.begin(), m_textSlots.end(), TextSlot{});
    m_texts.clear();
    m_nRecords = 0;
}

void CSymbolIndex::Reserve(std::size_t nRecords)
{
    if (nRecords * 2 > m_positions.size())
        GrowFor(nRecords);
    m_texts.reserve(nRecords);
}

void CSymbolIndex::GrowFor(std::size_t nRecords)
{
    std::size_t nSlots = kLeastSlots;
    while (nSlots < nRecords * 2)
        nSlots *= 2;
    std::vector<PositionSlot> positions(nSlots);
    std::vector<TextSlot> textSlots(nSlots);
    m_positions.swap(positions);
    m_textSlots.swap(textSlots);
    const std::size_t mask = nSlots - 1;
    for (const PositionSlot& s : positions) {
        if (!s.pRecord)
            continue;
        std::size_t i = HashRecord(s.pRecord) & mask;
        while (m_positions[i].pRecord)
            i = (i + 1) & mask;
        m_positions[i] = s;
    }
    for (const TextSlot& s : textSlots)
        if (s.nEntry >= 0)
            PlaceText(s.hash, s.nEntry);
}

const CSymbolIndex::PositionSlot* CSymbolIndex::FindPositionSlot(const CStockInfo* pRecord) const
{
    if (m_positions.empty() || !pRecord)
        return nullptr;
    const std::size_t mask = m_positions.size() - 1;
    for (std::size_t i = HashRecord(pRecord) & mask;; i = (i + 1) & mask) {
        const PositionSlot& s = m_positions[i];
        if (s.pRecord == pRecord)
            return &s;
        if (!s.pRecord)
            return nullptr;
    }
}

int CSymbolIndex::FindTextEntry(std::string_view text, std::size_t hash) const
{
    if (m_textSlots.empty())
        return -1;
    const std::size_t mask = m_textSlots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const TextSlot& s = m_textSlots[i];
        if (s.nEntry < 0)
            return -1;
        if (s.hash == hash && m_texts[static_cast<std::size_t>(s.nEntry)].text == text)
            return s.nEntry;
    }
}

void CSymbolIndex::PlaceText(std::size_t hash, int nEntry)
{
    const std::size_t mask = m_textSlots.size() - 1;
    std::size_t i = hash & mask;
    while (m_textSlots[i].nEntry >= 0)
        i = (i + 1) & mask;
    m_textSlots[i] = TextSlot{hash, nEntry};
}

int CSymbolIndex::GetPosition(const CStockInfo* pRecord) const
{
    const PositionSlot* s = FindPositionSlot(pRecord);
    return s ? s->nPosition : -1;
}

int CSymbolIndex::GetFirstPosition(std::string_view text) const
{
    const int nEntry = FindTextEntry(text, HashText(text));
    return nEntry < 0 ? -1 : m_texts[static_cast<std::size_t>(nEntry)].nPosition;
}

bool CSymbolIndex::Add(const CStockInfo* pRecord, std::string_view text, int nPosition)
{
    if (!pRecord || FindPositionSlot(pRecord))
        return false;
    if ((m_nRecords + 1) * 2 > m_positions.size())
        GrowFor(std::max<std::size_t>(m_nRecords + 1, m_positions.size()));
    const std::size_t hash = HashText(text);
    const bool bNewText = FindTextEntry(text, hash) < 0;
    if (bNewText)
        m_texts.push_back(TextEntry{std::string(text), nPosition});
    // Nothing can throw from here on: the index stays whole when an allocation fails.
    const std::size_t mask = m_positions.size() - 1;
    std::size_t i = HashRecord(pRecord) & mask;
    while (m_positions[i].pRecord)
        i = (i + 1) & mask;
    m_positions[i] = PositionSlot{pRecord, nPosition};
    if (bNewText)
        PlaceText(hash, static_cast<int>(m_texts.size() - 1));
    ++m_nRecords;
    return true;
}

}  // namespace tickora
