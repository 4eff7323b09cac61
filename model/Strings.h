// Texts the program shows, by their string-table number, exactly as the user sees them, and
// the one safe substituter that fills their %s / %d places.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tickora {

enum : unsigned {
    IDS_ADJUST_HISTORY_FOR_SPLIT = 129,
    IDS_ALL_SYMBOLS = 154,
    IDS_PORTFOLIO = 155,
    IDS_SAVE_ENDOFDAY = 165,
    IDS_SYMBOL_LOCKED = 500,
    IDS_SELL_MORE_THAN_HELD = 524,
    IDS_SPLIT_EXISTS = 539,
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
