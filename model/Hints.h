// View ids and the update hints the document sends to every view when data change. The view
// ids are stored in documents; the hints are the 32-bit lHint of UpdateAllViews.
#pragma once

#include <cstdint>

namespace tickora {

enum : std::uint16_t {
    VIEW_ALL_SYMBOLS = 1,
    VIEW_PORTFOLIO = 2,
    VIEW_CATEGORY_FIRST = 100,  // a category's id is its view id
    VIEW_CATEGORY_LAST = 199,
};

enum : std::uint32_t {
    HINT_SYMBOL_STATE = 0x1,  // CStockInfo*: state icon and symbol column
    HINT_SYMBOL_TEXT = 0x2,   // CStockInfo*: symbol column
    HINT_SYMBOL_PRICE = 0x4,  // CStockInfo*: price column
    HINT_SYMBOL_NAME = 0x8,   // CStockInfo*: name column
    HINT_SYMBOL_RENAMED = HINT_SYMBOL_TEXT | HINT_SYMBOL_NAME,  // 10, after a rename
    HINT_SYMBOL_ALL = 0xFFFF,                                   // CStockInfo* (or none: every row)
    HINT_SYMBOL_DELETED = 0x10000,  // CStockInfo* about to be deleted (none: every symbol)
    HINT_RESORT = 0x20000,
    HINT_TOTALS = 0x40000,                                 // CStockInfo*
    HINT_HOLDING_CHANGED = HINT_TOTALS | HINT_SYMBOL_ALL,  // 0x4FFFF
    HINT_GRAPH_ENDOFDAY = 0x1000000,                       // CStockInfo*
    HINT_GRAPH_INTRADAY = 0x2000000,                       // CStockInfo*
    HINT_GRAPH_SELECTDAY = 0x4000000,                      // private to the graph view
    HINT_GRAPH_ALLOCATION = 0x8000000,
    HINT_HISTORY_CHANGED = 0x10000000,  // CStockInfo*
    HINT_TRANSACTION = 0x20000000,      // CTransaction*
    HINT_REBUILD_MODIFIED = 0x40000000,
    HINT_SET_ITEM_COUNT = 0x80000000,
    HINT_FULL_REBUILD = 0,  // with no payload: rebuild every view
};

inline bool IsCategoryView(unsigned nViewId)
{
    return nViewId >= VIEW_CATEGORY_FIRST && nViewId <= VIEW_CATEGORY_LAST;
}

}  // namespace tickora
