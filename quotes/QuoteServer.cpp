// The key table of the quote-service description: one row per Server Parameters key, with the
// member it sets and its default. SetDefaults, SetParam and GetParam all walk this one table.
#include "quotes/QuoteServer.h"

#include <array>
#include <cstdint>
#include <variant>

#include "model/NumberText.h"
#include "model/StockInfo.h"

namespace tickora {

namespace {

using TextMember = std::string QuoteServerFields::*;
using NumberMember = int QuoteServerFields::*;
using CharMember = char QuoteServerFields::*;
using Member = std::variant<TextMember, NumberMember, CharMember>;

// Wraps a pointer to a text member for a table row. Text, Number and Char each take one pointer
// type, so a row that pairs a helper with a member of another type does not compile.
Member Text(TextMember m)
{
    return m;
}
// Selects the int alternative of Member, which makes Apply and GetParam treat the row as a number.
Member Number(NumberMember m)
{
    return m;
}
// Selects the char alternative, whose text form has its own rules in ParseCharValue.
Member Char(CharMember m)
{
    return m;
}

// One key and the member behind it. The alternative held in member decides how text is parsed and
// printed, so a new key needs only a new row and the matching array size. A row's position is the
// index that FindServerParamKey returns and GetKeyAt accepts.
struct KeyRow {
    const char* key;
    Member member;
    // Written in the same text form that SetParam takes, because SetDefaults passes it through
    // Apply.
    const char* defaultValue;  // nullptr: empty text, 0
};

// clang-format off
const std::array<KeyRow, 163> kKeys = {{
    {"url", Text(&QuoteServerFields::m_strUrl), nullptr},
    {"urlN", Text(&QuoteServerFields::m_strUrlN), nullptr},
    {"urlM", Text(&QuoteServerFields::m_strUrlM), nullptr},
    {"cgi", Text(&QuoteServerFields::m_strCgi), nullptr},
    {"cgiN", Text(&QuoteServerFields::m_strCgiN), nullptr},
    {"cgiM", Text(&QuoteServerFields::m_strCgiM), nullptr},
    {"cgiOC", Text(&QuoteServerFields::m_strCgiOC), nullptr},
    {"q", Text(&QuoteServerFields::m_strQ), nullptr},
    {"qN", Text(&QuoteServerFields::m_strQN), nullptr},
    {"qM", Text(&QuoteServerFields::m_strQM), nullptr},
    {"qO", Text(&QuoteServerFields::m_strQO), nullptr},
    {"qBL", Text(&QuoteServerFields::m_strQBL), nullptr},
    {"qL", Text(&QuoteServerFields::m_strQL), nullptr},
    {"qOC", Text(&QuoteServerFields::m_strQOC), nullptr},
    {"strI", Number(&QuoteServerFields::m_nStrI), nullptr},
    {"qBT", Text(&QuoteServerFields::m_strQBT), nullptr},
    {"strBT", Number(&QuoteServerFields::m_nStrBT), nullptr},
    {"post", Number(&QuoteServerFields::m_nPost), nullptr},
    {"mu", Number(&QuoteServerFields::m_nMu), nullptr},
    {"urlfN", Text(&QuoteServerFields::m_strUrlfN), nullptr},
    {"urlfS", Number(&QuoteServerFields::m_nUrlfS), "1"},
    {"optR", Char(&QuoteServerFields::m_cOptR), nullptr},
    {"rsp", Number(&QuoteServerFields::m_nRsp), nullptr},
    {"Mms", Number(&QuoteServerFields::m_nMms), "1"},
    {"Mcgi", Text(&QuoteServerFields::m_strMcgi), nullptr},
    {"Mq", Text(&QuoteServerFields::m_strMq), nullptr},
    {"Mp", Number(&QuoteServerFields::m_nMp), nullptr},
    {"MreqT", Number(&QuoteServerFields::m_nMreqT), nullptr},
    {"Msf0", Text(&QuoteServerFields::m_strMsf0), nullptr},
    {"MsfA", Text(&QuoteServerFields::m_strMsfA), nullptr},
    {"MsS", Char(&QuoteServerFields::m_cMsS), " "},
    {"MrspT", Number(&QuoteServerFields::m_nMrspT), "-1"},
    {"MsK", Text(&QuoteServerFields::m_strMsK), nullptr},
    {"MsKS", Char(&QuoteServerFields::m_cMsKS), nullptr},
    {"MnfK", Text(&QuoteServerFields::m_strMnfK), nullptr},
    {"MnfO", Number(&QuoteServerFields::m_nMnfO), nullptr},
    {"MscK", Text(&QuoteServerFields::m_strMscK), nullptr},
    {"MscO", Number(&QuoteServerFields::m_nMscO), nullptr},
    {"MnVO", Number(&QuoteServerFields::m_nMnVO), nullptr},
    {"MpVO", Number(&QuoteServerFields::m_nMpVO), nullptr},
    {"McVO", Number(&QuoteServerFields::m_nMcVO), nullptr},
    {"MltVO", Number(&QuoteServerFields::m_nMltVO), nullptr},
    {"MbVO", Number(&QuoteServerFields::m_nMbVO), nullptr},
    {"MaVO", Number(&QuoteServerFields::m_nMaVO), nullptr},
    {"MsVO", Number(&QuoteServerFields::m_nMsVO), nullptr},
    {"MoVO", Number(&QuoteServerFields::m_nMoVO), nullptr},
    {"MhVO", Number(&QuoteServerFields::m_nMhVO), nullptr},
    {"MlVO", Number(&QuoteServerFields::m_nMlVO), nullptr},
    {"MvVO", Number(&QuoteServerFields::m_nMvVO), nullptr},
    {"snK", Text(&QuoteServerFields::m_strSnK), nullptr},
    {"snO", Number(&QuoteServerFields::m_nSnO), nullptr},
    {"snHR", Number(&QuoteServerFields::m_nSnHR), nullptr},
    {"pK", Text(&QuoteServerFields::m_strPK), "Price"},
    {"pO", Number(&QuoteServerFields::m_nPO), nullptr},
    {"pSC", Char(&QuoteServerFields::m_cPSC), nullptr},
    {"nK", Text(&QuoteServerFields::m_strNK), "NAV"},
    {"nO", Number(&QuoteServerFields::m_nNO), nullptr},
    {"nSC", Char(&QuoteServerFields::m_cNSC), nullptr},
    {"nS", Number(&QuoteServerFields::m_nNS), nullptr},
    {"mK", Text(&QuoteServerFields::m_strMK), "Yield"},
    {"mO", Number(&QuoteServerFields::m_nMO), nullptr},
    {"mSC", Char(&QuoteServerFields::m_cMSC), nullptr},
    {"mS", Number(&QuoteServerFields::m_nMS), nullptr},
    {"iK", Text(&QuoteServerFields::m_strIK), nullptr},
    {"iO", Number(&QuoteServerFields::m_nIO), nullptr},
    {"iSC", Char(&QuoteServerFields::m_cISC), nullptr},
    {"cK", Text(&QuoteServerFields::m_strCK), "Change"},
    {"cO", Number(&QuoteServerFields::m_nCO), nullptr},
    {"cC", Number(&QuoteServerFields::m_nCC), "1"},
    {"cuK", Text(&QuoteServerFields::m_strCuK), nullptr},
    {"cdK", Text(&QuoteServerFields::m_strCdK), nullptr},
    {"cpK", Text(&QuoteServerFields::m_strCpK), nullptr},
    {"cpO", Number(&QuoteServerFields::m_nCpO), nullptr},
    {"cpSC", Char(&QuoteServerFields::m_cCpSC), nullptr},
    {"oK", Text(&QuoteServerFields::m_strOK), nullptr},
    {"oO", Number(&QuoteServerFields::m_nOO), nullptr},
    {"oiK", Text(&QuoteServerFields::m_strOiK), nullptr},
    {"oiO", Number(&QuoteServerFields::m_nOiO), nullptr},
    {"preK", Text(&QuoteServerFields::m_strPreK), nullptr},
    {"preO", Number(&QuoteServerFields::m_nPreO), nullptr},
    {"prenK", Text(&QuoteServerFields::m_strPrenK), nullptr},
    {"prenO", Number(&QuoteServerFields::m_nPrenO), nullptr},
    {"bK", Text(&QuoteServerFields::m_strBK), "Bid"},
    {"bO", Number(&QuoteServerFields::m_nBO), nullptr},
    {"aK", Text(&QuoteServerFields::m_strAK), "Ask"},
    {"aO", Number(&QuoteServerFields::m_nAO), nullptr},
    {"bsK", Text(&QuoteServerFields::m_strBsK), nullptr},
    {"bsO", Number(&QuoteServerFields::m_nBsO), nullptr},
    {"bsHS", Number(&QuoteServerFields::m_nBsHS), nullptr},
    {"bsHSC", Char(&QuoteServerFields::m_cBsHSC), nullptr},
    {"asK", Text(&QuoteServerFields::m_strAsK), nullptr},
    {"asO", Number(&QuoteServerFields::m_nAsO), nullptr},
    {"asHS", Number(&QuoteServerFields::m_nAsHS), nullptr},
    {"asHSC", Char(&QuoteServerFields::m_cAsHSC), nullptr},
    {"vK", Text(&QuoteServerFields::m_strVK), "Volume"},
    {"vO", Number(&QuoteServerFields::m_nVO), nullptr},
    {"vM", Number(&QuoteServerFields::m_nVM), "1"},
    {"thK", Text(&QuoteServerFields::m_strThK), "High"},
    {"thO", Number(&QuoteServerFields::m_nThO), nullptr},
    {"thHS", Number(&QuoteServerFields::m_nThHS), nullptr},
    {"thHSC", Char(&QuoteServerFields::m_cThHSC), nullptr},
    {"thAN", Number(&QuoteServerFields::m_nThAN), nullptr},
    {"tlK", Text(&QuoteServerFields::m_strTlK), "Low"},
    {"tlO", Number(&QuoteServerFields::m_nTlO), nullptr},
    {"tlHS", Number(&QuoteServerFields::m_nTlHS), nullptr},
    {"tlHSC", Char(&QuoteServerFields::m_cTlHSC), nullptr},
    {"tlAN", Number(&QuoteServerFields::m_nTlAN), nullptr},
    {"yhK", Text(&QuoteServerFields::m_strYhK), "Week High"},
    {"yhO", Number(&QuoteServerFields::m_nYhO), nullptr},
    {"yhHS", Number(&QuoteServerFields::m_nYhHS), nullptr},
    {"yhHSC", Char(&QuoteServerFields::m_cYhHSC), nullptr},
    {"ylK", Text(&QuoteServerFields::m_strYlK), "Week Low"},
    {"ylO", Number(&QuoteServerFields::m_nYlO), nullptr},
    {"ylHS", Number(&QuoteServerFields::m_nYlHS), nullptr},
    {"ylHSC", Char(&QuoteServerFields::m_cYlHSC), nullptr},
    {"peK", Text(&QuoteServerFields::m_strPeK), "P/E Ratio"},
    {"peO", Number(&QuoteServerFields::m_nPeO), nullptr},
    {"eK", Text(&QuoteServerFields::m_strEK), nullptr},
    {"eO", Number(&QuoteServerFields::m_nEO), nullptr},
    {"dK", Text(&QuoteServerFields::m_strDK), nullptr},
    {"dO", Number(&QuoteServerFields::m_nDO), nullptr},
    {"dQ", Number(&QuoteServerFields::m_nDQ), nullptr},
    {"yK", Text(&QuoteServerFields::m_strYK), nullptr},
    {"yO", Number(&QuoteServerFields::m_nYO), nullptr},
    {"exK", Text(&QuoteServerFields::m_strExK), "Exchange"},
    {"exO", Number(&QuoteServerFields::m_nExO), nullptr},
    {"ltK", Text(&QuoteServerFields::m_strLtK), nullptr},
    {"ltO", Number(&QuoteServerFields::m_nLtO), nullptr},
    {"ltsK", Text(&QuoteServerFields::m_strLtsK), nullptr},
    {"ltsO", Number(&QuoteServerFields::m_nLtsO), nullptr},
    {"eD", Number(&QuoteServerFields::m_nED), nullptr},
    {"cook", Text(&QuoteServerFields::m_strCook), nullptr},
    {"cookRR", Number(&QuoteServerFields::m_nCookRR), nullptr},
    {"ua", Text(&QuoteServerFields::m_strUa), nullptr},
    {"hR", Text(&QuoteServerFields::m_strHR), nullptr},
    {"hKA", Number(&QuoteServerFields::m_nHKA), nullptr},
    {"hH", Number(&QuoteServerFields::m_nHH), nullptr},
    {"nfK", Text(&QuoteServerFields::m_strNfK), nullptr},
    {"scK", Text(&QuoteServerFields::m_strScK), nullptr},
    {"dbeK", Text(&QuoteServerFields::m_strDbeK), nullptr},
    {"Lurl", Text(&QuoteServerFields::m_strLurl), nullptr},
    {"Lcgi", Text(&QuoteServerFields::m_strLcgi), nullptr},
    {"Lq", Text(&QuoteServerFields::m_strLq), nullptr},
    {"Lp", Number(&QuoteServerFields::m_nLp), nullptr},
    {"Lsp", Number(&QuoteServerFields::m_nLsp), nullptr},
    {"LspT", Number(&QuoteServerFields::m_nLspT), nullptr},
    {"LiK", Text(&QuoteServerFields::m_strLiK), nullptr},
    {"LiT", Char(&QuoteServerFields::m_cLiT), nullptr},
    {"LiDF", Number(&QuoteServerFields::m_nLiDF), nullptr},
    {"LiDL", Number(&QuoteServerFields::m_nLiDL), nullptr},
    {"LiSU", Char(&QuoteServerFields::m_cLiSU), nullptr},
    {"LnO", Number(&QuoteServerFields::m_nLnO), nullptr},
    {"LnK", Text(&QuoteServerFields::m_strLnK), nullptr},
    {"LnSC", Char(&QuoteServerFields::m_cLnSC), nullptr},
    {"LnT", Char(&QuoteServerFields::m_cLnT), nullptr},
    {"LnSF", Number(&QuoteServerFields::m_nLnSF), nullptr},
    {"LnxK", Text(&QuoteServerFields::m_strLnxK), nullptr},
    {"LnxuK", Text(&QuoteServerFields::m_strLnxuK), nullptr},
    {"LnxuT", Text(&QuoteServerFields::m_strLnxuT), nullptr},
    {"LprK", Text(&QuoteServerFields::m_strLprK), nullptr},
    {"LpruK", Text(&QuoteServerFields::m_strLpruK), nullptr},
    {"LpruT", Text(&QuoteServerFields::m_strLpruT), nullptr},
    {"Lex", Text(&QuoteServerFields::m_strLex), nullptr},
}};
// clang-format on

// The character form of a value: a code when it starts with a digit, C escapes after '\',
// otherwise the first character. Returns false when nothing is to be stored.
bool ParseCharValue(std::string_view value, char& out)
{
    // The value must not be empty, since its first character is read unchecked; Apply rejects
    // empty text before calling.
    const unsigned char first = static_cast<unsigned char>(value[0]);
    // A leading digit means a character code, never the digit itself: "44" gives a comma and "9"
    // gives a tab. To store the character '9', the value has to be its code, "57".
    if (first >= '0' && first <= '9') {
        // Only the low 8 bits are kept, so 300 becomes 44.
        out = static_cast<char>(static_cast<unsigned>(ParseIntC(value)) & 0xFFu);
        return true;
    }
    // A backslash on its own fails the length test and is stored as a plain character below.
    if (first == '\\' && value.size() >= 2) {
        const char second = value[1];
        // After a backslash the number may be written in other bases: "\0x41" gives 65 and "\010"
        // gives 8.
        if (second >= '0' && second <= '9') {
            // strtoul with base 0 ("0x" hexadecimal, a leading 0 octal, else decimal).
            const std::uint32_t code = ParseUnsignedAutoBase(value.substr(1));
            out = static_cast<char>(code & 0xFFu);
            return true;
        }
        switch (second) {
        case 'b':
            out = '\b';
            return true;
        case 'n':
            out = '\n';
            return true;
        case 'r':
            out = '\r';
            return true;
        case 't':
            out = '\t';
            return true;
        default:
            // This covers a doubled backslash as well. out stays untouched, and Apply still
            // reports success with the member keeping its old value.
            return false;  // accepted, but stores nothing
        }
    }
    // Any further characters are ignored, so "abc" stores 'a'. The " " default of "MsS" also
    // arrives here and becomes a space.
    out = static_cast<char>(first);
    return true;
}

// SetParam on an already found row; the result follows SetParam's rule.
bool Apply(QuoteServerFields& fields, const KeyRow& row, std::string_view value)
{
    // get_if returns null unless the row holds that alternative, so exactly one of the three
    // branches runs.
    if (auto* m = std::get_if<TextMember>(&row.member)) {
        // The text is copied, so the caller's buffer need not outlive the call. An empty value is
        // accepted and clears the member.
        fields.*(*m) = std::string(value);
    } else if (auto* n = std::get_if<NumberMember>(&row.member)) {
        fields.*(*n) = ParseIntC(value);
    } else {
        // Must come before ParseCharValue, which reads the first character. This is the one case
        // in which Apply returns false.
        if (value.empty())
            return false;
        // Parsing goes into a local so that the member is written only when ParseCharValue has a
        // character to store.
        char c = 0;
        if (ParseCharValue(value, c))
            fields.*std::get<CharMember>(row.member) = c;
    }
    // Also reached when a character value was recognised but stored nothing.
    return true;
}

}  // namespace

// Takes the initialisers from the class, not the defaults of the key table: m_nMrspT is 0 here but
// -1 after SetDefaults, and m_strPK is empty here but "Price" afterwards.
CQuoteServer::CQuoteServer() = default;

// Copies only the base part; m_bSettingsApplied and m_tLastFailure start from their own
// initialisers, false and 0. Name, id and credentials belong to the base and are copied.
CQuoteServer::CQuoteServer(const CQuoteServer& other) : QuoteServerFields(other) {}

// Assigns the base part alone, so the target keeps its own settings flag and failure time. That
// differs from the copy constructor, where both start fresh. A new member that should travel with
// a copy belongs in QuoteServerFields.
CQuoteServer& CQuoteServer::operator=(const CQuoteServer& other)
{
    if (this != &other)
        static_cast<QuoteServerFields&>(*this) = other;
    return *this;
}

// Resets the whole record, including members without a key: the name becomes empty, the id -1 and
// the credentials empty. Set those after this call, not before it.
void CQuoteServer::SetDefaults()
{
    // Has to precede the loop, because rows without a default are skipped there and would
    // otherwise keep old values.
    static_cast<QuoteServerFields&>(*this) = QuoteServerFields{};
    // The two run-time members lie outside QuoteServerFields, so the assignment above does not
    // reach them.
    m_bSettingsApplied = false;
    m_tLastFailure = 0;
    for (const KeyRow& row : kKeys) {
        // Null means the cleared value already is the default. The others are parsed like any
        // setting, for example "-1" for "MrspT" and "1" for "vM".
        if (row.defaultValue != nullptr)
            Apply(*this, row, row.defaultValue);
    }
}

// Linear search over the table, shared by SetParam and GetParam.
int CQuoteServer::FindServerParamKey(std::string_view strKey)
{
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        // Compares the full text, so "p" does not match "pK".
        if (strKey == kKeys[i].key)
            return static_cast<int>(i);
    }
    return -1;
}

// Together with GetKeyAt this lets a caller walk all keys, with indexes 0 to 162 for the present
// 163 rows.
int CQuoteServer::GetKeyCount()
{
    return static_cast<int>(kKeys.size());
}

// The returned view points at a string literal and stays valid for the life of the program.
std::string_view CQuoteServer::GetKeyAt(int nIndex)
{
    // The range test comes before the cast, which would turn a negative index into a huge one. No
    // key is empty, so an empty result always means out of range.
    if (nIndex < 0 || nIndex >= GetKeyCount())
        return {};
    return kKeys[static_cast<std::size_t>(nIndex)].key;
}

// Looks up the row and lets Apply convert the text. The result does not tell an unknown key from
// an empty character value. Members without a row, such as m_strName and m_nId, cannot be set this
// way.
bool CQuoteServer::SetParam(std::string_view strKey, std::string_view strValue)
{
    const int i = FindServerParamKey(strKey);
    if (i < 0)
        return false;
    return Apply(*this, kKeys[static_cast<std::size_t>(i)], strValue);
}

// The reverse of SetParam, using the same row. For an unknown key strValue is left as it was.
bool CQuoteServer::GetParam(std::string_view strKey, std::string& strValue) const
{
    const int i = FindServerParamKey(strKey);
    if (i < 0)
        return false;
    const Member& member = kKeys[static_cast<std::size_t>(i)].member;
    if (auto* m = std::get_if<TextMember>(&member)) {
        strValue = this->*(*m);
    } else if (auto* n = std::get_if<NumberMember>(&member)) {
        strValue = std::to_string(this->*(*n));
    } else {
        // Printing the code keeps the round trip exact: a stored '7' becomes "55", whereas "7"
        // would be read back as code 7. The unsigned cast keeps codes above 127 positive, since a
        // text such as "-23" would be read back as '-'. An unset character gives "0", which
        // SetParam accepts, unlike empty text.
        strValue = std::to_string(static_cast<unsigned char>(this->*std::get<CharMember>(member)));
    }
    return true;
}

// With "SF." in m_strQL, kind 1 gives 'F', kind 2 finds '.' and falls back to 'S', and kind 8 lies
// past the end and also gives 'S'.
char CQuoteServer::GetTypeLetter(int nSymbolKind) const
{
    // Protects the unconditional read of the first letter at the end.
    if (m_strQL.empty())
        return 0;
    // The sign is tested first because the cast would make a negative kind large; such a kind also
    // gets the first letter.
    if (nSymbolKind >= 0 && static_cast<std::size_t>(nSymbolKind) < m_strQL.size() &&
        m_strQL[static_cast<std::size_t>(nSymbolKind)] != '.') {
        return m_strQL[static_cast<std::size_t>(nSymbolKind)];
    }
    return m_strQL[0];
}

// Takes the kind from the stock and applies the same fallback rules.
char CQuoteServer::GetTypeLetter(const CStockInfo& stock) const
{
    return GetTypeLetter(stock.GetSymbolKind());
}

}  // namespace tickora
