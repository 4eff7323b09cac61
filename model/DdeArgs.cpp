/*
 * Turns argument lists into item and reply data and back, driven by a signature that is first
 * split into type codes. Encoding writes one field per code from the argument at the same
 * position; parsing cuts the text at commas outside quoted fields and reads one value per code.
 * Replies reuse both paths, adding the terminating zero or the bare binary form. The functions
 * share no state, and missing or malformed fields yield default values, not errors.
 */
#include "model/DdeArgs.h"

#include "model/CharClass.h"
#include "model/NumberText.h"

#include <cstring>

namespace tickora {

namespace {

enum class Code {
    kNumber,
    kText,
    kQuoted,
    kFlag,
    kUnknown
};

Code CodeOf(std::string_view code)
{
    if (code == "DW")
        return Code::kNumber;
    if (code == "CS")
        return Code::kText;
    if (code == "QCS")
        return Code::kQuoted;
    if (code == "BL")
        return Code::kFlag;
    return Code::kUnknown;
}

// Stops before the first code that CodeOf does not match exactly, so kUnknown never enters the
// list and its switch cases below do nothing. "DW,XX,CS" gives one code, an empty signature none.
std::vector<Code> Codes(std::string_view signature)
{
    std::vector<Code> codes;
    while (true) {
        const std::size_t comma = signature.find(',');
        const Code c = CodeOf(signature.substr(0, comma));
        if (c == Code::kUnknown)
            break;
        codes.push_back(c);
        if (comma == std::string_view::npos)
            break;
        signature.remove_prefix(comma + 1);
    }
    return codes;
}

std::string Hex(std::uint32_t n)
{
    // The loop below writes no digit for 0, so 0 needs its own text. Other values are built from
    // the lowest four bits up, each digit put in front: 26 gives "a", "1a", then "0x1a".
    if (n == 0)
        return "0";
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (; n; n >>= 4)
        out.insert(out.begin(), digits[n & 15]);
    return "0x" + out;
}

// The "%lu" reading: blanks, an optional sign, decimal digits; a value beyond 32 bits stays at
// the largest, and a minus sign negates as the C library does.
std::uint32_t ReadDecimal(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    std::uint64_t v = 0;
    bool any = false;
    for (; i < s.size() && IsAsciiDigit(s[i]); ++i) {
        any = true;
        v = v * 10 + static_cast<unsigned>(s[i] - '0');
        // Checked after each digit, so v fits 32 bits before the next multiplication and cannot
        // overflow 64. The early return also skips the sign: "-4294967296" gives 0xFFFFFFFF.
        if (v > 0xFFFFFFFFull)
            return 0xFFFFFFFFu;
    }
    if (!any)
        return 0;
    const auto n = static_cast<std::uint32_t>(v);
    return negative ? static_cast<std::uint32_t>(0u - n) : n;
}

// The fields of an item: split at commas, except inside a field that begins with a quote,
// which runs to its closing quote (\" is an escaped quote) and on to the next comma.
std::vector<std::string_view> Fields(std::string_view text)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // Allowing equality gives a final comma its last empty field: "a," yields "a" and "". An empty
    // text yields one empty field.
    while (start <= text.size()) {
        std::size_t i = start;
        if (i < text.size() && text[i] == '"') {
            ++i;
            while (i < text.size() && text[i] != '"')
                i += (text[i] == '\\' && i + 1 < text.size()) ? 2 : 1;
            if (i < text.size())
                ++i;  // the closing quote
        }
        // After an unclosed quote i is at the end, so no comma is found and the field takes the
        // rest of the text.
        const std::size_t comma = text.find(',', std::min(i, text.size()));
        const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
        fields.push_back(text.substr(start, end - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return fields;
}

// Only a backslash before a quote is dropped; other backslashes stay. The field "a\"b"c becomes
// a"bc, and a field without a leading quote is returned unchanged.
std::string Unquote(std::string_view field)
{
    if (field.empty() || field.front() != '"')
        return std::string(field);
    std::string out;
    std::size_t i = 1;
    for (; i < field.size() && field[i] != '"'; ++i) {
        if (field[i] == '\\' && i + 1 < field.size() && field[i + 1] == '"')
            ++i;
        out += field[i];
    }
    if (i < field.size())
        ++i;  // past the closing quote; what follows still belongs
    out.append(field.substr(i));
    return out;
}

}  // namespace

std::string EncodeDdeArgs(std::string_view signature, const std::vector<DdeArg>& args)
{
    const std::vector<Code> codes = Codes(signature);
    std::string out;
    for (std::size_t n = 0; n < codes.size(); ++n) {
        // The comma is written even when the argument is absent, so later fields keep their
        // positions: "QCS,DW,DW" with the text a, nothing and 16 gives "a",,0x10.
        if (n)
            out += ',';
        const DdeArg none;
        const DdeArg& arg = n < args.size() ? args[n] : none;
        switch (codes[n]) {
        case Code::kNumber:
            if (const auto* v = std::get_if<std::uint32_t>(&arg))
                out += Hex(*v);
            break;
        case Code::kText:
            if (const auto* v = std::get_if<std::string>(&arg))
                out += *v;
            break;
        case Code::kQuoted:
            // An empty text still gets its two quotes, which sets it apart from an absent one.
            if (const auto* v = std::get_if<std::string>(&arg)) {
                out += '"';
                for (char c : *v) {
                    if (c == '"')
                        out += '\\';
                    out += c;
                }
                out += '"';
            }
            break;
        case Code::kFlag:
            if (const auto* v = std::get_if<bool>(&arg))
                out += *v ? "TRUE" : "FALSE";
            break;
        case Code::kUnknown:
            break;
        }
    }
    // Only commas: every argument was absent, and the call goes without an item.
    return out.find_first_not_of(',') == std::string::npos ? std::string() : out;
}

std::vector<DdeArg> ParseDdeItemArgs(std::string_view item, std::string_view signature)
{
    const std::vector<Code> codes = Codes(signature);
    const std::vector<std::string_view> fields = Fields(item);
    std::vector<DdeArg> out;
    for (std::size_t n = 0; n < codes.size(); ++n) {
        // A missing field reads as an empty view, so out holds one value per code and never an
        // absent one; surplus fields are dropped.
        const std::string_view field = n < fields.size() ? fields[n] : std::string_view();
        switch (codes[n]) {
        case Code::kNumber:
            out.emplace_back(ReadDecimal(field));
            break;
        case Code::kText:
            out.emplace_back(std::string(field));
            break;
        case Code::kQuoted:
            out.emplace_back(Unquote(field));
            break;
        case Code::kFlag:
            out.emplace_back(EqualsNoCaseAscii(field, "TRUE"));
            break;
        case Code::kUnknown:
            break;
        }
    }
    return out;
}

std::vector<DdeArg> DecodeDdeReply(std::string_view data, std::string_view signature)
{
    const std::vector<Code> codes = Codes(signature);
    // Counting codes is not enough: "DW,XX" also yields one, but its comma makes the reply text.
    if (codes.size() == 1 && signature.find(',') == std::string_view::npos) {
        if (codes[0] == Code::kNumber) {
            std::uint32_t v = 0;
            // The step through unsigned char keeps a byte of 0x80 or more from being sign-extended
            // over the higher bits. Fewer than four bytes give 0, not a partial number.
            for (std::size_t i = 0; i < 4 && i < data.size(); ++i)
                v |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
            return {DdeArg(data.size() >= 4 ? v : 0u)};
        }
        if (codes[0] == Code::kFlag) {
            const bool on = data.size() >= 2 && (data[0] != 0 || data[1] != 0);
            return {DdeArg(on)};
        }
    }
    return ParseDdeItemArgs(data.substr(0, data.find('\0')), signature);
}

std::string CreateDdeReply(std::string_view signature, const std::vector<DdeArg>& args)
{
    const std::string text = EncodeDdeArgs(signature, args);
    // The explicit length is needed because a string built from the bare literal would end at its
    // first zero byte.
    if (signature == "BL")
        return std::string(text == "TRUE" ? "\x01\x00" : "\x00\x00", 2);
    if (signature == "DW") {
        // The number is read back from the hexadecimal text made above, then stored low byte
        // first: 0x0102 becomes 02 01 00 00.
        const std::uint32_t v = ParseUnsignedAutoBase(text);
        std::string out(4, '\0');
        for (int i = 0; i < 4; ++i)
            out[static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
        return out;
    }
    return text + '\0';
}

std::uint32_t DdeNumber(const DdeArg& arg)
{
    // get_if returns null for another kind, where std::get would throw.
    const auto* v = std::get_if<std::uint32_t>(&arg);
    return v ? *v : 0;
}

std::string DdeText(const DdeArg& arg)
{
    const auto* v = std::get_if<std::string>(&arg);
    return v ? *v : std::string();
}

bool DdeFlag(const DdeArg& arg)
{
    const auto* v = std::get_if<bool>(&arg);
    return v && *v;
}

}  // namespace tickora
