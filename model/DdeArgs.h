// The argument texts of the browser link's WWW_* calls. A signature such as "QCS,QCS,DW,DW"
// lists one type code per argument: "DW" a 32-bit number, "CS" a text, "QCS" a quoted text,
// "BL" a 16-bit flag. Requests carry their arguments as one comma-separated item text; replies
// are that text with a terminating zero, or the bare 2 or 4 bytes when the signature is a
// single "BL" or "DW". Plain C++: the bytes come from another program and are fuzzed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tickora {

// One argument: absent, a number ("DW"), a text ("CS", "QCS") or a flag ("BL").
using DdeArg = std::variant<std::monostate, std::uint32_t, std::string, bool>;

// The item text of a call; empty when every field is (the call then carries no item). An
// argument whose kind does not fit its type code counts as absent; an unknown type code ends
// the text there.
std::string EncodeDdeArgs(std::string_view signature, const std::vector<DdeArg>& args);

// The arguments of an item text, one per type code up to the first unknown one: a number,
// text or flag for each, 0, empty or false where the field is missing.
std::vector<DdeArg> ParseDdeItemArgs(std::string_view item, std::string_view signature);

// A reply's data read by its signature: binary for a single "DW" (4 bytes) or "BL" (2 bytes),
// else the text up to its terminating zero, read as ParseDdeItemArgs reads an item.
std::vector<DdeArg> DecodeDdeReply(std::string_view data, std::string_view signature);

// The data of a reply: the encoded text with its terminating zero, or the binary form for a
// single "BL" (1 when true, else 0) or "DW" (little-endian).
std::string CreateDdeReply(std::string_view signature, const std::vector<DdeArg>& args);

// Accessors that read a decoded argument whatever it holds (0, empty, false otherwise).
std::uint32_t DdeNumber(const DdeArg& arg);
std::string DdeText(const DdeArg& arg);
bool DdeFlag(const DdeArg& arg);

}  // namespace tickora
