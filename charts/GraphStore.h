// The property values of one chart. Indices are 16-bit, as the property objects pass them.
// A value never set reads as 0, 0.0 or an empty text. The data sets (two-index doubles) are
// dense per set, so a chart of tens of thousands of points is set and read without hashing.
#pragma once

#include "charts/GraphProperties.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tickora {

class CGraphStore {
public:
    int GetInt(GraphInt p, int i = 0, int j = 0) const;
    void SetInt(GraphInt p, int i, int j, int v);
    double GetDouble(GraphDouble p, int i = 0, int j = 0) const;
    void SetDouble(GraphDouble p, int i, int j, double v);
    std::string GetString(GraphString p, int i = 0, int j = 0) const;
    void SetString(GraphString p, int i, int j, std::string v);

    // The values of one set of a two-index double property (GraphData[set], XPosData[0]...):
    // as many as were set, empty when none.
    const std::vector<double>& Set(GraphDouble p, int set) const;
    // Every data set, the labels and the data-label texts go (DataReset 9).
    void ResetData();

    // Whether the data are drawn (DrawMode 3 and after) or only the caption (DrawMode 1).
    bool bShowData = false;

private:
    static std::uint32_t Key(int p, int i) { return static_cast<std::uint32_t>(p) << 16 | i; }
    static std::uint64_t Key(int p, int i, int j)
    {
        return static_cast<std::uint64_t>(p) << 32 | static_cast<std::uint32_t>(i) << 16 |
               static_cast<std::uint32_t>(j);
    }

    static constexpr int kInts = static_cast<int>(GraphInt::Count);
    static constexpr int kDoubles = static_cast<int>(GraphDouble::Count);
    static constexpr int kStrings = static_cast<int>(GraphString::Count);
    std::array<int, kInts> m_int{};
    std::array<double, kDoubles> m_double{};
    std::array<std::string, kStrings> m_string{};
    std::unordered_map<std::uint64_t, int> m_indexedInt;
    std::unordered_map<std::uint32_t, double> m_indexedDouble;
    std::unordered_map<std::uint64_t, std::string> m_indexedString;
    std::array<std::vector<std::vector<double>>, kDoubles> m_sets;
};

}  // namespace tickora
