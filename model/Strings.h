// Texts the program shows, by their string-table number, exactly as the user sees them, and
// the one safe substituter that fills their %s / %d places.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tickora {

enum : unsigned {
    IDS_ADJUST_HISTORY_FOR_SPLIT = 129,
    IDS_CONFIRM_SYMBOL_DELETE = 130,
    IDS_CONFIRM_SYMBOL_RENAME = 132,
    IDS_PROPERTIES = 134,
    IDS_INTRADAY_DIR = 148,
    IDS_ENDOFDAY_DIR = 149,
    IDS_TRANSACTION_DATE = 151,  // the date format of a transaction row
    IDS_CREATE_DIRECTORY = 153,
    IDS_ALL_SYMBOLS = 154,
    IDS_PORTFOLIO = 155,
    IDS_PRINT_DATE = 159,  // the date format of a printed list's header
    IDS_SAVE_ENDOFDAY = 165,
    IDS_MULTIPLE_SYMBOLS = 167,
    IDS_DELETE_TRANSACTIONS = 193,
    IDS_HISTORY_RANGE = 198,
    IDS_HISTORY_FILE_FOR = 204,
    IDS_DELETE_HISTORY_FILES = 214,
    IDS_SYMBOL_LOCKED = 500,
    IDS_PRECISION_RANGE = 501,
    IDS_SEARCH_NOT_FOUND = 510,
    IDS_INVALID_TIME = 511,
    IDS_ENTER_TIMES = 512,
    IDS_ENTER_FILENAME = 513,
    IDS_INVALID_FILENAME = 514,
    IDS_ENTER_DIRECTORY = 516,
    IDS_CREATE_DIRECTORY_FAILED = 517,
    IDS_NOT_A_DIRECTORY = 518,
    IDS_SELL_MORE_THAN_HELD = 524,
    IDS_NO_DIALUP_ENTRY = 526,
    IDS_HISTORY_IS_PROGRAM_DIR = 533,
    IDS_SPLIT_EXISTS = 539,
    IDS_PREFERENCES = 1000,
    IDS_PRINT_PAGE = 1012,
    IDS_SAVE_CHANGES = 0xF000,  // the framework's "Save changes to %s?"
    IDS_UNTITLED = 0xF001,
};

// The text of a string-table number; empty for an unknown number.
std::string_view LoadString(unsigned nId);

// Replaces each %s, %d, %u or %ld of fmt with the next argument's text, in order, and %% with
// %; a place without an argument becomes empty. The arguments are never read as formats.
// For the program's own texts, whose numbers arrive already formatted; a format that comes from
// outside (a service description, the Server Parameters file) goes through SafeFormat instead.
std::string SubstituteArgs(std::string_view fmt, std::initializer_list<std::string_view> args);

}  // namespace tickora
