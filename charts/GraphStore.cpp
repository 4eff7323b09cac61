/*
 * Keeps chart property values in arrays, hash maps or vectors, and picks the storage by the
 * property's index count, which the info tables built here supply. Values without an index sit in
 * arrays, indexed ints, texts and one-index doubles in maps under a packed key, and two-index
 * doubles in vectors. Reads add no entry, while writes make the room they need.
 */
#include "charts/GraphStore.h"

namespace tickora {

namespace {

#define TK_GRAPH_INFO0(name, w) {#name, 0, w != 0},
#define TK_GRAPH_INFO1(name, w) {#name, 1, w != 0},
#define TK_GRAPH_INFO2(name, w) {#name, 2, w != 0},
// PropertyInfo indexes these tables by enum value, so the rows, grouped by zero, one and two
// indices, must stand in the order of the enum.
const GraphPropertyInfo kIntInfo[] = {TK_GRAPH_INT0(TK_GRAPH_INFO0) TK_GRAPH_INT1(TK_GRAPH_INFO1)
                                          TK_GRAPH_INT2(TK_GRAPH_INFO2)};
const GraphPropertyInfo kDoubleInfo[] = {TK_GRAPH_DOUBLE0(TK_GRAPH_INFO0) TK_GRAPH_DOUBLE1(
    TK_GRAPH_INFO1) TK_GRAPH_DOUBLE2(TK_GRAPH_INFO2)};
const GraphPropertyInfo kStringInfo[] = {TK_GRAPH_STRING0(TK_GRAPH_INFO0) TK_GRAPH_STRING1(
    TK_GRAPH_INFO1) TK_GRAPH_STRING2(TK_GRAPH_INFO2)};
#undef TK_GRAPH_INFO0
#undef TK_GRAPH_INFO1
#undef TK_GRAPH_INFO2

// Set returns a reference, so its empty result needs an object that outlives the call.
const std::vector<double> kNoValues;

}  // namespace

const GraphPropertyInfo& PropertyInfo(GraphInt p)
{
    return kIntInfo[static_cast<int>(p)];
}
const GraphPropertyInfo& PropertyInfo(GraphDouble p)
{
    return kDoubleInfo[static_cast<int>(p)];
}
const GraphPropertyInfo& PropertyInfo(GraphString p)
{
    return kStringInfo[static_cast<int>(p)];
}

int CGraphStore::GetInt(GraphInt p, int i, int j) const
{
    const int n = static_cast<int>(p);
    switch (PropertyInfo(p).nArity) {
    case 0:
        return m_int[n];
    default: {
        // Both indexed arities share the three-part key: property 3 with i = 1 and j = 2 gives 3
        // << 32 | 1 << 16 | 2, which is unique while the indices fit 16 bits.
        const auto it = m_indexedInt.find(Key(n, i, j));
        return it == m_indexedInt.end() ? 0 : it->second;
    }
    }
}

void CGraphStore::SetInt(GraphInt p, int i, int j, int v)
{
    const int n = static_cast<int>(p);
    if (PropertyInfo(p).nArity == 0)
        m_int[n] = v;
    else
        m_indexedInt[Key(n, i, j)] = v;
}

double CGraphStore::GetDouble(GraphDouble p, int i, int j) const
{
    const int n = static_cast<int>(p);
    switch (PropertyInfo(p).nArity) {
    case 0:
        return m_double[n];
    // A one-index double is keyed by j alone and i is ignored, so the index must arrive as j.
    case 1: {
        const auto it = m_indexedDouble.find(Key(n, j));
        return it == m_indexedDouble.end() ? 0.0 : it->second;
    }
    default: {
        const auto& sets = m_sets[n];
        if (i >= static_cast<int>(sets.size()) || j >= static_cast<int>(sets[i].size()))
            return 0.0;
        return sets[i][j];
    }
    }
}

void CGraphStore::SetDouble(GraphDouble p, int i, int j, double v)
{
    const int n = static_cast<int>(p);
    switch (PropertyInfo(p).nArity) {
    case 0:
        m_double[n] = v;
        break;
    case 1:
        m_indexedDouble[Key(n, j)] = v;
        break;
    default: {
        auto& sets = m_sets[n];
        // Growth leaves skipped places as empty sets or 0.0: writing [2][4] first makes three
        // sets, the last with five values.
        if (i >= static_cast<int>(sets.size()))
            sets.resize(i + 1);
        auto& set = sets[i];
        if (j >= static_cast<int>(set.size()))
            set.resize(j + 1, 0.0);
        set[j] = v;
    }
    }
}

std::string CGraphStore::GetString(GraphString p, int i, int j) const
{
    const int n = static_cast<int>(p);
    if (PropertyInfo(p).nArity == 0)
        return m_string[n];
    const auto it = m_indexedString.find(Key(n, i, j));
    return it == m_indexedString.end() ? std::string() : it->second;
}

void CGraphStore::SetString(GraphString p, int i, int j, std::string v)
{
    const int n = static_cast<int>(p);
    if (PropertyInfo(p).nArity == 0)
        m_string[n] = std::move(v);
    else
        m_indexedString[Key(n, i, j)] = std::move(v);
}

const std::vector<double>& CGraphStore::Set(GraphDouble p, int set) const
{
    const auto& sets = m_sets[static_cast<int>(p)];
    return set >= 0 && set < static_cast<int>(sets.size()) ? sets[set] : kNoValues;
}

void CGraphStore::ResetData()
{
    for (auto& sets : m_sets)
        sets.clear();
    const int labelText = static_cast<int>(GraphString::LabelText);
    const int dataLabelText = static_cast<int>(GraphString::DataLabelText);
    // The property number is the upper 32 bits of the key, so both properties go whatever their
    // indices. Other indexed texts, ints and doubles outlast the reset.
    std::erase_if(m_indexedString, [&](const auto& kv) {
        const int p = static_cast<int>(kv.first >> 32);
        return p == labelText || p == dataLabelText;
    });
}

}  // namespace tickora
