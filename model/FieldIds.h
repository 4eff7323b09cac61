// Field ids: the numbers by which columns, sorting, export and import formats, the ticker
// and the charts name a symbol's stored or computed values. The numbers are stored in
// documents (view profiles) and must not change.
#pragma once

namespace tickora {

enum : int {
    FIELD_SYMBOL = 1,
    FIELD_PRICE = 2,
    FIELD_CHANGE = 3,
    FIELD_VOLUME = 4,
    FIELD_LAST_UPDATE = 5,
    FIELD_HIGH = 6,
    FIELD_LOW = 7,
    FIELD_52WEEK_HIGH = 8,
    FIELD_52WEEK_LOW = 9,
    // 10 and 11 are not used.
    FIELD_NAME = 12,
    FIELD_PERCENT_CHANGE = 13,
    FIELD_PREV_CLOSE = 14,
    FIELD_OPEN = 15,
    FIELD_BID = 16,
    FIELD_ASK = 17,
    FIELD_OPEN_INTEREST = 18,
    FIELD_SHARES = 19,
    FIELD_AVG_BASIS = 20,
    FIELD_TOTAL_BASIS = 21,
    FIELD_CURRENT_VALUE = 22,
    FIELD_GAIN = 23,
    FIELD_UPDATE_DATE = 24,
    FIELD_PE_RATIO = 25,
    FIELD_EPS = 26,
    FIELD_DIVIDEND = 27,
    FIELD_YIELD = 28,
    FIELD_PERCENT_GAIN = 29,
    FIELD_TOTAL_COMMISSION = 30,
    FIELD_VOLUME100 = 31,
    FIELD_BID_SIZE = 32,
    FIELD_ASK_SIZE = 33,
    FIELD_BID_X_ASK = 34,
    FIELD_EXCHANGE = 35,
    FIELD_LAST_TRADE = 36,
    FIELD_LAST_SIZE = 37,
    FIELD_CURRENT_DATE = 38,
    FIELD_CURRENT_TIME = 39,
    FIELD_CURRENT_DATETIME = 40,
    FIELD_UPDATE_DATE4 = 41,
    FIELD_TOTAL_COST = 42,
    FIELD_UPDATE_TIME = 43,
    FIELD_FIRST = 1,
    FIELD_LAST = 43,
};

// Number formats by string-table id, as FormatNumber takes them.
enum : unsigned {
    FMT_INTEGER = 1100,   // "%0.0lf"
    FMT_DECIMAL2 = 1101,  // "%0.2lf"
    FMT_DECIMAL4 = 1102,  // "%0.4lf"
    FMT_USER = 1103,      // the user number format, from "precision"
};

}  // namespace tickora
