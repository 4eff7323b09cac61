// One quote service described as data: where and how to ask for quotes, how to read each field
// out of the answer page, how to batch symbols, where its news and lookup pages are, and its
// run-time state. The request code, the response handler and the scraper hold no
// service-specific knowledge; everything that tells services apart is a member here.
#pragma once

#include "model/TimeUtil.h"

#include <string>
#include <string_view>

namespace tickora {

class CStockInfo;

// Every member that a Server Parameters key sets, plus the list and credential members that
// travel with a copy. Member names follow the key: m_str (text), m_n (number) or m_c (one
// character) and the key with its first letter in upper case ("pK" -> m_strPK, "MsKS" -> m_cMsKS).
// A character member of 0 means "none". Formats are filled only through SafeFormat.
struct QuoteServerFields {
    std::string m_strName;   // unique in the list; names the Server Parameters section
    int m_nId = -1;          // built-in ids are 0-11; symbols and settings refer to it
    bool m_bEnabled = true;  // listed in the combos (setting "pso%d")

    std::string m_strUrl;    // "url": host of the quote pages (a host name)
    std::string m_strUrlN;   // "urlN": host for mutual funds (empty: "url")
    std::string m_strUrlM;   // "urlM": host for money-market funds (empty: "url")
    std::string m_strCgi;    // "cgi": request path of the quote page
    std::string m_strCgiN;   // "cgiN": path for mutual funds (empty: "cgi")
    std::string m_strCgiM;   // "cgiM": path for money-market funds (empty: "cgi")
    std::string m_strCgiOC;  // "cgiOC": path of an option-chain page; stored, not used
    std::string m_strQ;      // "q": query format of one symbol, one "%s"
    std::string m_strQN;     // "qN": query format for mutual funds (empty: "q")
    std::string m_strQM;     // "qM": query format for money-market funds (empty: "q")
    std::string m_strQO;     // "qO": query format; stored, not used
    std::string m_strQBL;    // "qBL": query prefix format with the type letter, one "%c"
    std::string m_strQL;     // "qL": type letters by symbol kind (GetTypeLetter)
    std::string m_strQOC;    // "qOC": option-chain query; stored, not used
    int m_nStrI = 0;         // "strI": drop the leading '$', '^' or '#' of a symbol in the query
    std::string m_strQBT;    // "qBT": query prefix format with the symbol type code, one "%d"
    int m_nStrBT =
        0;            // "strBT": cut the 2-character type suffix from the symbol when "qBT" applies
    int m_nPost = 0;  // "post": send the query as a form body (POST)
    int m_nMu = 0;    // "mu": minimum update interval in minutes
    std::string m_strUrlfN;  // "urlfN": news page URL format, one "%s"
    int m_nUrlfS = 0;        // "urlfS": news query is the symbol only (0: symbol and company name)
    char m_cOptR = 0;        // "optR": character that replaces a leading '#' (0 = none)
    int m_nRsp = 0;          // "rsp": cut table cells into lines
    int m_nMms = 0;          // "Mms": symbols per request; above 1 enables batches
    std::string m_strMcgi;   // "Mcgi": request path of a batch
    std::string m_strMq;     // "Mq": query format of a batch, one "%s"
    int m_nMp = 0;           // "Mp": send a batch as a form body (POST)
    int m_nMreqT = 0;        // "MreqT": batch request kind; stored, not used
    std::string m_strMsf0;   // "Msf0": batch entry format: "%d" position from 1, "%s" symbol
    std::string m_strMsfA;   // "MsfA": text appended to a batch query
    char m_cMsS = 0;         // "MsS": separator between batch symbols when "Msf0" is empty
    int m_nMrspT = 0;        // "MrspT": batch page kind: 0 rows, 1 blocks, other none
    std::string m_strMsK;    // "MsK": format of the text marking a symbol in a batch page, "%s"
    char m_cMsKS = 0;        // "MsKS": character at which the symbol is cut before "MsK" (0 = none)
    std::string m_strMnfK;   // "MnfK": batch not-found text format, one "%s"
    int m_nMnfO = 0;         // "MnfO": stored, not used
    std::string m_strMscK;   // "MscK": batch not-found marker near the symbol cell
    int m_nMscO = 0;         // "MscO": line offset of "MscK" from the symbol cell
    int m_nMnVO = 0;         // "MnVO": row offset of the company name
    int m_nMpVO = 0;         // "MpVO": row offset of the price
    int m_nMcVO = 0;         // "McVO": row offset of the change
    int m_nMltVO = 0;        // "MltVO": row offset of the last trade time
    int m_nMbVO = 0;         // "MbVO": row offset of the bid
    int m_nMaVO = 0;         // "MaVO": row offset of the ask
    int m_nMsVO = 0;         // "MsVO": row offset of the bid and ask sizes
    int m_nMoVO = 0;         // "MoVO": row offset of the open
    int m_nMhVO = 0;         // "MhVO": row offset of the day high
    int m_nMlVO = 0;         // "MlVO": row offset of the day low
    int m_nMvVO = 0;         // "MvVO": row offset of the volume
    std::string m_strSnK;    // "snK": company-name label format, one "%s" for the symbol
    int m_nSnO = 0;          // "snO": line offset of the company name
    int m_nSnHR = 0;         // "snHR": read the company name from the line start
    std::string m_strPK;     // "pK": price label of ordinary symbols
    int m_nPO = 0;           // "pO": its line offset
    char m_cPSC = 0;         // "pSC": its skip character (0 = none)
    std::string m_strNK;     // "nK": price label of mutual funds
    int m_nNO = 0;           // "nO": its line offset
    char m_cNSC = 0;         // "nSC": its skip character
    int m_nNS = 0;           // "nS": mutual-fund pages: stock fields set to 0
    std::string m_strMK;     // "mK": price label of money-market funds
    int m_nMO = 0;           // "mO": its line offset
    char m_cMSC = 0;         // "mSC": its skip character
    int m_nMS = 0;           // "mS": money-market pages: stock fields set to 0
    std::string m_strIK;     // "iK": price label of index symbols
    int m_nIO = 0;           // "iO": its line offset
    char m_cISC = 0;         // "iSC": its skip character
    std::string m_strCK;     // "cK": change label
    int m_nCO = 0;           // "cO": its line offset
    int m_nCC = 0;           // "cC": thousands separators in the change
    std::string m_strCuK;    // "cuK": up marker of the change; stored, not used
    std::string
        m_strCdK{};         // "cdK": down marker: change negated when the text there begins with it
    std::string m_strCpK;   // "cpK": % change label
    int m_nCpO = 0;         // "cpO": its line offset
    char m_cCpSC = 0;       // "cpSC": its skip character
    std::string m_strOK;    // "oK": open label
    int m_nOO = 0;          // "oO": its line offset
    std::string m_strOiK;   // "oiK": open-interest label
    int m_nOiO = 0;         // "oiO": its line offset
    std::string m_strPreK;  // "preK": previous-close label
    int m_nPreO = 0;        // "preO": its line offset
    std::string m_strPrenK;   // "prenK": previous-close label of mutual funds
    int m_nPrenO = 0;         // "prenO": its line offset
    std::string m_strBK;      // "bK": bid label
    int m_nBO = 0;            // "bO": its line offset
    std::string m_strAK;      // "aK": ask label
    int m_nAO = 0;            // "aO": its line offset
    std::string m_strBsK;     // "bsK": bid-size label
    int m_nBsO = 0;           // "bsO": its line offset
    int m_nBsHS = 0;          // "bsHS": skip to "bsHSC" first
    char m_cBsHSC = 0;        // "bsHSC": skip character
    std::string m_strAsK;     // "asK": ask-size label
    int m_nAsO = 0;           // "asO": its line offset
    int m_nAsHS = 0;          // "asHS": skip to "asHSC" first
    char m_cAsHSC = 0;        // "asHSC": skip character
    std::string m_strVK;      // "vK": volume label
    int m_nVO = 0;            // "vO": its line offset
    int m_nVM = 0;            // "vM": volume multiplier
    std::string m_strThK;     // "thK": day-high label
    int m_nThO = 0;           // "thO": its line offset
    int m_nThHS = 0;          // "thHS": skip to "thHSC" first
    char m_cThHSC = 0;        // "thHSC": skip character
    int m_nThAN = 0;          // "thAN": negative values allowed
    std::string m_strTlK;     // "tlK": day-low label
    int m_nTlO = 0;           // "tlO": its line offset
    int m_nTlHS = 0;          // "tlHS": skip to "tlHSC" first
    char m_cTlHSC = 0;        // "tlHSC": skip character
    int m_nTlAN = 0;          // "tlAN": negative values allowed
    std::string m_strYhK;     // "yhK": 52-week-high label
    int m_nYhO = 0;           // "yhO": its line offset
    int m_nYhHS = 0;          // "yhHS": skip to "yhHSC" first
    char m_cYhHSC = 0;        // "yhHSC": skip character
    std::string m_strYlK;     // "ylK": 52-week-low label
    int m_nYlO = 0;           // "ylO": its line offset
    int m_nYlHS = 0;          // "ylHS": skip to "ylHSC" first
    char m_cYlHSC = 0;        // "ylHSC": skip character
    std::string m_strPeK;     // "peK": P/E label
    int m_nPeO = 0;           // "peO": its line offset
    std::string m_strEK;      // "eK": EPS label
    int m_nEO = 0;            // "eO": its line offset
    std::string m_strDK;      // "dK": dividend label
    int m_nDO = 0;            // "dO": its line offset
    int m_nDQ = 0;            // "dQ": the dividend is quarterly (yield x 4)
    std::string m_strYK;      // "yK": yield label
    int m_nYO = 0;            // "yO": its line offset
    std::string m_strExK;     // "exK": exchange label
    int m_nExO = 0;           // "exO": its line offset
    std::string m_strLtK;     // "ltK": last-trade-time label
    int m_nLtO = 0;           // "ltO": its line offset
    std::string m_strLtsK;    // "ltsK": last-trade-size label
    int m_nLtsO = 0;          // "ltsO": its line offset
    int m_nED = 0;            // "eD": dates are written day first
    std::string m_strCook{};  // "cook": cookie sent with every request (a captured one replaces it)
    int m_nCookRR = 0;        // "cookRR": repeat the requests after a cookie was set
    std::string m_strUa{};  // "ua": user-agent product text ("-" = none; empty = the program's own)
    std::string m_strHR;    // "hR": Referer header value (empty = none)
    int m_nHKA = 0;         // "hKA": send "Connection: Keep-Alive"
    int m_nHH = 0;          // "hH": send a Host header
    std::string m_strNfK;   // "nfK": symbol-not-found marker
    std::string m_strScK;   // "scK": second symbol-not-found marker
    std::string m_strDbeK;  // "dbeK": database-error marker
    std::string m_strLurl;  // "Lurl": symbol-lookup host
    std::string m_strLcgi;  // "Lcgi": lookup path
    std::string m_strLq;    // "Lq": lookup query format, one "%s"
    int m_nLp = 0;          // "Lp": lookup by POST
    int m_nLsp = 0;         // "Lsp": split the lookup page at "<BR>"
    int m_nLspT = 0;        // "LspT": split the lookup page between table cells
    std::string m_strLiK;   // "LiK": marker before a symbol in the lookup page
    char m_cLiT = 0;        // "LiT": character that ends the symbol
    int m_nLiDF = 0;        // "LiDF": drop the first result
    int m_nLiDL = 0;        // "LiDL": drop the last result
    char m_cLiSU = 0;       // "LiSU": the symbol begins after this character
    int m_nLnO = 0;         // "LnO": line offset of the company name
    std::string m_strLnK;   // "LnK": marker before the company name
    char m_cLnSC = 0;       // "LnSC": the name begins after this character
    char m_cLnT = 0;        // "LnT": character that ends the name
    int m_nLnSF = 0;        // "LnSF": drop the name's first character
    std::string m_strLnxK;  // "LnxK": next-page line marker
    std::string m_strLnxuK;  // "LnxuK": text before the next-page text
    std::string m_strLnxuT;  // "LnxuT": text after it
    std::string m_strLprK;   // "LprK": previous-page line marker
    std::string m_strLpruK;  // "LpruK": text before the previous-page text
    std::string m_strLpruT;  // "LpruT": text after it
    std::string m_strLex;    // "Lex": exchange parameter format, one "%s"

    std::string m_strCredentials;  // Base64 "user:password" for Basic authentication ("pss%d")
    bool m_bCredentialsAccepted = true;  // the last answer accepted the credentials
    bool m_bExchangeChoice = false;      // the lookup form offers an exchange choice
};

class CQuoteServer : public QuoteServerFields {
public:
    // An empty record: texts empty, keyed numbers and characters 0, id -1. Call SetDefaults (or
    // assign a record) before use.
    CQuoteServer();
    // A copy is a new record: like operator=, it does not take the run-time state.
    CQuoteServer(const CQuoteServer& other);
    // Copies every member except the settings-applied flag and the last-failure time.
    CQuoteServer& operator=(const CQuoteServer& other);

    // Every member to its documented default (labels "Price", "NAV", ... and the numeric defaults).
    void SetDefaults();

    // Sets the member that the key names from its text form. False for a key not in the table
    // (case-sensitive) and for an empty value of a character key; nothing changes then.
    bool SetParam(std::string_view strKey, std::string_view strValue);
    // The member's value as text that SetParam reads back to the same value (a character as its
    // decimal code). False for an unknown key.
    bool GetParam(std::string_view strKey, std::string& strValue) const;

    // Position of the key in the key table (exact, case-sensitive); -1 when absent.
    static int FindServerParamKey(std::string_view strKey);
    static int GetKeyCount();
    static std::string_view GetKeyAt(int nIndex);  // empty outside 0 .. count-1

    // The "qL" letter for a symbol kind (0 ordinary, 1 mutual fund, 2 money market, 3 '#',
    // 4 index, 8 cash): the letter at that position unless it is '.', else the first letter,
    // else 0.
    char GetTypeLetter(int nSymbolKind) const;
    char GetTypeLetter(const CStockInfo& stock) const;

    // Run-time members that a copy leaves alone.
    bool m_bSettingsApplied = false;  // saved credentials and list position were loaded
    Time64 m_tLastFailure = 0;        // last failed connection; starts a 5-second hold
};

}  // namespace tickora
