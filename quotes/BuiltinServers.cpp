// The built-in service table. Every value is key/value text read through CQuoteServer::SetParam,
// exactly as the Server Parameters file would set it; keys not given keep their defaults.
#include "quotes/BuiltinServers.h"

#include "quotes/QuoteServerList.h"
#include "quotes/ServerParams.h"

#include <array>

namespace tickora {

namespace {

// The two PC Quote MarketSmart services read the same pages.
constexpr std::string_view kPcQuoteMarketSmart = R"tkr(
cgi=/cgi-bin/getquote.exe
q=TICKER=%s
hKA=1
hH=1
post=0
mu=5
pK=>Last Sale<
pO=1
nK=>Net Asset Value
nO=1
iK=>Current<
iO=1
cK=>Net Change<
cO=1
cpK=>Percent Change<
cpO=1
oK=>Open<
oO=1
vK=>Volume<
vO=1
thK=>High<
thO=1
tlK=>Low<
tlO=1
thAN=1
tlAN=1
yhK=>52 Week High<
yhO=1
ylK=>52 Week Low<
ylO=1
bK=>Bid<
bO=1
aK=>Ask<
aO=1
bsK=>Size of Bid & Ask<
bsO=1
asK=>Size of Bid & Ask<
asO=1
asHS=1
asHSC=x
exK=>Exchange<
exO=1
snK=/bin/headlines?Query=
snO=0
snHR=1
preK=>Previous Close<
preO=1
yK=>Yield<
yO=1
dK=>Dividend Amount<
dO=1
dQ=1
eK=>Earnings per Share<
eO=1
peK=P/E Ratio
peO=1
nfK=Bad Symbol Entered
dbeK=failed with status
ltK=>Time of Last Sale<
ltO=1
ltsK=>Size of Last Sale<
optR=.
ltsO=1
Mcgi=/cgi-bin/client.exe
Mq=%s
MreqT=0
Mp=1
Msf0=quote%d=%s
MrspT=0
MsK=/cgi-bin/getquote.exe?TICKER=%s"
MnfK=Symbol Not Found
MnfO=0
MnVO=0
McVO=2
MltVO=3
MbVO=4
MaVO=5
MsVO=6
MoVO=7
MpVO=1
MhVO=8
MlVO=9
MvVO=10
Lcgi=/cgi-bin/namelook.exe
Lq=TICKER=%s
Lp=0
LiK=getquote.exe?TICKER=
LiDF=1
LnO=1
LiT="
LnK=left>
LnT=<
LnSF=0
LnxK=[Next]
LnxuK=namelook.exe?TICKER=
LprK=[Previous]
LpruK=namelook.exe?TICKER=)tkr";

// Yahoo! and Yahoo! UK lay their quote pages out alike.
constexpr std::string_view kYahooPages = R"tkr(
post=0
pK=>Last Trade
pO=2
pSC=>
nK=>Net Asset Value
nO=2
nSC=>
nS=1
mK=>7-day Yield
mO=2
mSC=>
mS=1
cK=>Change
cO=2
cpK=>Change
cpO=2
cpSC=(
vK=>Volume
vO=2
preK=>Prev Close
preO=2
tlK=>Day's Range
tlO=2
thK=>Day's Range
thO=2
thHSC=-
thHS=1
bK=>Bid
bO=2
aK=>Ask
aO=2
oK=>Open
oO=2
ylK=>52-week Range
ylO=2
yhK=>52-week Range
yhO=2
yhHSC=-
yhHS=1
eK=>Earn/Shr
eO=2
peK=>P/E
peO=2
dK=>Div/Shr
dO=2
dQ=0
yK=>Yield
yO=1
exK=</strong> (
exO=0
nfK=No such ticker symbol
scK=See ticker symbol
ltK=>Last Trade
ltO=2
Mms=10
MreqT=1
Mp=0
MrspT=1
MnfO=0
MscK=See ticker symbol
MscO=1
MnVO=-3
Lp=0
LnO=1
LnSC=>
LnSF=0)tkr";

// clang-format off
const std::array<BuiltinServer, 12> kBuiltinServers = {{
    {"PC Quote MarketSmart Delayed", false,
        R"tkr(
url=www.pcquote.com
Lurl=www.pcquote.com
urlfN=http://news.pcquote.com/cgi-bin/headlines.cgi?Query=%s
hR=http://www.pcquote.com/cgi-bin/client.exe)tkr",
        kPcQuoteMarketSmart,
        R"tkr(
urlfS=0
cgiOC=/cgi-bin/options.dll
qOC=TICKER=%s
mK=>7 Day Yield
mO=1
Mms=10
MsfA=ACTION=GET)tkr"},
    {"StockCenter", false,
        R"tkr(
url=www.stockcenter.com
Lurl=www.stockcenter.com)tkr",
        "",
        R"tkr(
cgi=/cgi-bin/symquot.cgi
q=T1=%s
post=1
pK=Price:
nK=NAV:
nO=2
pO=2
cO=2
thO=2
tlO=2
vO=2
bO=2
aO=2
ltK=Symbol:
ltO=-4
Lcgi=/cgi-bin/symlook.cgi
Lq=symbol=%s
Lp=1
LiK=qtviaget.cgi?
LiT="
LnO=6)tkr"},
    {"Security APL", true,
        R"tkr(
url=qs.secapl.com
Lurl=lookup.secapl.com
urlfN=http://news.secapl.com/cgi-bin/dtnlink?%s)tkr",
        "",
        R"tkr(
cgi=/cgi-bin/qs
q=tick=%s
post=1
pK=Last Traded
nK=Net Asset Val
mK=(7) Day Yield
cK=$ Change
cpK=% Change
preK=Previous Close
oK=>Open<
vK=Volume (000)
vM=1000
snK=Last Traded
snO=-8
tlK=Day Low
thK=Day High
ylK=52 Week Low
yhK=52 Week High
eK=EPS
dK=Annual Div
dQ=0
nfK=Invalid Symbol for this server
ltK=Date/Time
exK=Last Traded
exO=-3
Lcgi=/cgi-bin/lookup
Lq=tick=%s
Lp=1
LiK=/cgi-bin/qs?tick=
LiT=>
LnO=1
LnK=Company:
LnSF=0
LnT=<
Lex=universe=%s)tkr"},
    {"CNN Financial Network", false,
        R"tkr(
url=qs.cnnfn.com
Lurl=search.cnnfn.com)tkr",
        "",
        R"tkr(
cgi=/cgi-bin/stockquote
q=symbols=%s
post=1
pK=Last
nK=Yield
nS=1
thK=Today's high
tlK=Today's low
oK=Today's open
yhK=week high
ylK=week low
snK=Last
snO=-7
preK=Previous Close
nfK=Symbol not available
eK=Earnings per share
dK=Dividend per share
dQ=1
exK=>Date<
exO=-2
ltK=>Time<
ltsK=Last
ltsO=-6
dbeK=server is currently very busy
Mms=10
Mcgi=/cgi-bin/stockquote
Mq=symbols=%s
Mp=1
MreqT=1
MrspT=1
MsK=:%s)
MnVO=-1
Lcgi=/cgi-bin/researchit/company-search.cgi
Lq=text=%s
Lp=1
LiK=/stockquote?symbols=
LiT="
LnO=0
LnK=<tr><td>
LnT=<
LnSF=0)tkr"},
    {"PC Quote MarketSmart Real Time", false,
        R"tkr(
url=rt.pcquote.com
Lurl=rt.pcquote.com
urlfN=http://news.pcquote.com/cgi-bin/headlines.cgi?Query=%s)tkr",
        kPcQuoteMarketSmart,
        R"tkr(
cookRR=1
Mms=20
MsfA=ACTION=GET&quotename=)tkr"},
    {"Lombard Delayed", false,
        R"tkr(
url=www.lombard.com
Lurl=www.lombard.com)tkr",
        "",
        R"tkr(
cgi=/cgi-bin/PACenter/PAQuote
cgiOC=/cgi-bin/PACenter/PAOptionChain
q=&SYMBOL=%s
qBL=TYPE=%c
qL=SM.OI...
qOC=&SYMBOL=%s
strI=1
post=1
pK=>Last<
pO=1
nK=>Net Asset Value<
nO=1
cK=>Change<
cO=1
cpK=>% Change<
cpO=1
vK=>Volume<
vO=1
bK=>Bid<
bO=1
aK=>Ask<
aO=1
bsK=Bid Size
bsO=1
asK=Ask Size
asO=1
thK=Day High
thO=1
tlK=Day Low
tlO=1
oK=Open
oO=1
oiK=Open Interest
oiO=1
preK=Prev. Close
preO=1
peK=P/E Ratio
peO=1
nfK=The symbol you entered was not found
ltK=>Date/Time<
ltO=1
ltsK=Last Size
ltsO=1
snK=>Last<
snO=-2
exK=>Exchange<
exO=1
Lcgi=/cgi-bin/PACenter/PATickerSearch
Lq=COMPANY=%s
Lp=1
Lsp=1
LiK=quoteFundamental?&SYMBOL=
LiT="
LnO=0
LnK=quoteFundamental?&SYMBOL=
LnSC=>
LnT=<
LnSF=0)tkr"},
    {"quote.com", true,
        R"tkr(
url=www.quote.com
Lurl=www.quote.com)tkr",
        "",
        R"tkr(
cgi=/bin/quote-form
q=symbols=%s&quotetype=HTML
post=1
rsp=1
pK=>Quick Quotes<
pO=5
nK=>Mutual Fund Quotes<
nO=6
mK=>Quick Quotes<
nS=1
mO=5
cK=>Quick Quotes<
cO=6
vK=>Quick Quotes<
vO=7
thK=>Quick Quotes<
thAN=1
thO=3
tlK=>Quick Quotes<
tlAN=1
tlO=4
oK=>Quick Quotes<
oO=2
ltK=>Quick Quotes<
optR=+
ltO=1
exK=># of Ticks<
exO=1
bK=># of Ticks<
bO=4
aK=># of Ticks<
aO=5
yhK=>Fundamentals<
yhO=5
ylK=>Fundamentals<
ylHS=1
ylO=5
ylHSC=-
peK=>Fundamentals<
peO=3
dK=>Fundamentals<
dQ=1
dO=4
eK=>Fundamentals<
eO=2
snK=>Fundamentals<
snO=2
nfK=This symbol is not available
Lcgi=/cgi-bin/ticker-form
Lq=symbols=%s
Lp=1
LiK=/bin/quote-form?
LiT="
LnO=0
LnK=</A></TD><TD>
LnSF=0
LnT=<
Lex=exchange=%s)tkr"},
    {"NetWorth", false,
        R"tkr(
url=quotes.networth.com
urlN=funds.networth.com
urlM=quotes.networth.com
Lurl=quotes.networth.com)tkr",
        "",
        R"tkr(
cgi=/cgi-bin/stockclnt
cgiN=/cgi-bin/net_asset_value
cgiM=/cgi-bin/stockclnt
q=auth=&questname=&stockname=&action=0&stock=%s
qN=auth=0&symbol=%s&count=5
qM=auth=&questname=&stockname=&action=0&stock=%s
qBT=sectype=%d&
strBT=1
post=1
pK=>Last Trade<
pO=3
nK=>Latest<
nO=0
mK=>7 Day Yield
mO=1
cK=>Change<
cO=3
cC=0
thK=Day Range
thO=4
thHS=0
thHSC=-
tlK=Day Range
tlO=3
yhK=52 Week Range
yhO=3
yhHSC=-
yhHS=1
ylK=52 Week Range
ylO=3
oK=Open
oO=3
vK=>Volume<
vO=3
preK=Prev. Close
preO=3
dK=Annual Div.
dO=3
dQ=0
snK=>Last Trade<
snO=-6
nfK=not found
ltK=last trade:
exK=>Market<
exO=3
peK=>PE Ratio<
peO=3
Lcgi=/cgi-bin/stockclnt
Lq=auth=&action=2&stock=%s
Lp=1
LiK=/cgi-bin/stockclnt?stock=
LiT="
LnO=-9)tkr"},
    {"Yahoo!", false,
        R"tkr(
url=quote.yahoo.com
Lurl=quote.yahoo.com
urlfN=http://biz.yahoo.com/news/%s.html)tkr",
        kYahooPages,
        R"tkr(
cgi=/quotes
q=SYMBOLS=%s&detailed=t
snK=>News<
snO=-1
Mcgi=/quotes
Mq=SYMBOLS=%s&detailed=t
MsK=:%s)
MnfK=/lookup?SEARCH=%s
Lcgi=/lookup
Lq=SEARCH=%s
LiK=/quotes?symbols=
LiDL=1
LiT=&
LnT=0)tkr"},
    {"E*Trade Delayed", true,
        R"tkr(
url=quote.etrade.com
Lurl=quote.etrade.com)tkr",
        "",
        R"tkr(
cgi=/cgi-bin/api_quotes
q=&Symbol=%s
qBL=Type=%c
qL=SFMOI...
strI=1
post=1
pK=>Price:<
pO=1
cK=>Change:<
cO=1
thK=>High:<
thO=1
tlK=>Low:<
tlO=1
bK=>Bid:<
bO=1
aK=>Ask:<
aO=1
oK=>Open:<
oO=1
vK=>Volume:<
vO=1
preK=>Prev. Close:<
preO=1
peK=>P/E Ratio:<
peO=1
eK=>Earnings:<
eO=1
yK=>Yield:<
yO=1
exK=>Exchange:<
exO=1
yhK=52-Week High:
yhHSC=;
yhHS=1
ylK=52-Week Low:
ylHSC=;
ylHS=1
snK=ALIGN=CENTER COLSPAN=8>
snO=0
Lcgi=/cgi-bin/api_symbols
Lq=LookupName=%s
Lex=LookupType=%s
Lp=1
LiK=<option value="
LiT="
LiSU=^
LnO=0
LnK=">
LnT=(
LnSF=0)tkr"},
    {"Swissquote", false,
        R"tkr(
url=www.swissquote.ch)tkr",
        "",
        R"tkr(
cgi=/cgi-bin/mfs/stockquote
q=symbol=%s
post=1
pK=>Last<
pO=6
cK=>Change<
cO=6
thK=>Today's high<
thO=6
tlK=>Today's low<
tlO=6
bK=>Bid<
bO=6
aK=>Ask<
aO=6
bsK=>Bid Size<
bsO=6
asK=>Ask Size<
asO=6
oK=>Today's open<
oO=6
vK=>Volume<
vO=6
preK=>Prev. close<
preO=6
dK=>Dividend<
dO=6
yhK=>Year's High<
yhO=6
ylK=>Year's Low<
ylO=6
ltK=>Time<
ltO=6
snK=(%s)
snHR=1
snO=0)tkr"},
    {"Yahoo! UK", true,
        R"tkr(
url=uk.finance.yahoo.com
Lurl=uk.finance.yahoo.com)tkr",
        kYahooPages,
        R"tkr(
cgi=/quotes/ukie/quote
q=symbols=%s&detailed=t
snK=>Last Trade
snO=-4
eD=1
Mcgi=/quotes/ukie/quote
Mq=symbols=%s&detailed=t
MsK=(%s)
MsKS=*
MnfK=/lookup?search=%s
Lcgi=/quotes/ukie/search
Lq=search=%s
LiK=/quote?detailed=t&symbols=
LspT=1
LiT=>
LnT=<
Lex=market=%s)tkr"},
}};
// clang-format on

}  // namespace

// The span and the string views in its entries own nothing. They point at the constant table and
// at string literals, so they stay valid for the whole run and a caller may keep them. A record
// built from an entry can change later without changing what is returned here.
std::span<const BuiltinServer> GetBuiltinServers()
{
    // The array's size is part of its type, so it has to follow the number of entries: one entry
    // too many does not compile, while one too few leaves a blank entry at the end that
    // AddBuiltinServers would still add as a service.
    return kBuiltinServers;
}

// Turns each table entry into a full record and adds it to the list, in table order. Each record
// goes through the same steps: defaults, then name, id and exchange flag, then the entry's three
// texts, then AddServer. The texts are raw literals that open with a line break, so
// ApplyParamLines meets an empty first line in them, and their last line has no break after it. A
// value may itself hold '=': in "q=TICKER=%s" the key is q and the value is TICKER=%s.
void CQuoteServerList::AddBuiltinServers()
{
    // Ids run from 0 to 11 and restart at 0 on each call, so a second call on the same list would
    // hand out the same ids again. The count depends on the table alone and not on what the list
    // already holds.
    int id = 0;
    for (const BuiltinServer& builtin : kBuiltinServers) {
        // A fresh record for each turn keeps one service's settings out of the next. The entry at
        // position 4 sets cookRR=1, for example, and the one at position 5 does not mention that
        // key, so with a reused record the value could carry over.
        CQuoteServer server;
        // The defaults go in before anything else. Run later, they could overwrite what the table
        // has set, and a key that no text mentions would have no defined starting point.
        server.SetDefaults();
        server.m_strName = builtin.strName;
        // The id must equal the entry's position, because kDefaultQuoteServerId picks the default
        // service by the number 8. A new entry at the end leaves the present ids alone. One
        // inserted at position 8 or earlier moves the default service to 9, and the constant has
        // to move with it.
        server.m_nId = id++;
        // The flag comes from the table and is not worked out from the texts, so the two must be
        // kept in step by hand. At present it is true for exactly the entries whose own text has a
        // Lex line, at positions 2, 6, 9 and 11.
        server.m_bExchangeChoice = builtin.bExchangeChoice;
        // Addresses stand in a text of their own, so a host can be changed without touching the
        // rules for reading the pages. The same keys may be absent from an entry: the one at
        // position 10 gives url but no Lurl, and then the default stays.
        ApplyParamLines(server, builtin.strHosts);
        // One shared text serves positions 0 and 4, another serves positions 8 and 11, so an edit
        // to either reaches two services at once. A setting in which the two differ belongs in
        // their own texts: Mms is 10 at position 0 and 20 at position 4, and is therefore not in
        // the shared text.
        ApplyParamLines(server, builtin.strSharedParams);
        // The service's own text comes last, so that its lines are applied after the shared ones.
        // No key now appears in more than one of an entry's three texts, so the outcome does not
        // depend on this order until someone repeats a shared key here.
        ApplyParamLines(server, builtin.strParams);
        // The record is handed over only when all three texts have been applied, so the list never
        // receives a half-filled service.
        AddServer(server);
    }
}

}  // namespace tickora
