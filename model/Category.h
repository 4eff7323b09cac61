// A user-named group of symbols. Its id (100-199) is also its view id; membership is kept on
// the symbol side (CStockInfo::m_categoryIds) and the document keeps a member list per id.
#pragma once

#include <string>

namespace tickora {

class CCategory {
public:
    static constexpr unsigned kSchema = 1;

    CCategory() = default;
    explicit CCategory(std::string name) : m_strName(std::move(name)) {}

    std::string m_strName;
    std::string m_strSecond;  // always empty; stored and read back
};

}  // namespace tickora
