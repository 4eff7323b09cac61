/*
 * Searches a quote service for companies and adds chosen matches to the document. OnLookup builds
 * its query from the form, the paging buttons from text kept from the last result page; both go
 * through PrepareRequest and StartPrepared to one shared HTTP client. The client reports to
 * OnHttpClientNotify, which shows the progress and hands a successful response to ReadResultPage
 * to fill the list. OnAdd turns the selected rows into symbols. The settings, server list and
 * document in the context are required and must outlive the dialog.
 */
#include "symbolsheet/SymbolLookupDlg.h"

#include "controls/TitleTipListCtrl.h"
#include "model/Hints.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/StockInfo.h"
#include "platform/Codec.h"
#include "quotes/QuoteServer.h"
#include "quotes/QuoteServerList.h"
#include "quotes/SymbolLookup.h"
#include "quotes/UpdateStrings.h"
#include "quotes/net/HttpProgress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <charconv>

namespace tickora {

namespace {

QPushButton* Button(const char* text, QWidget* parent)
{
    return new QPushButton(QString::fromLatin1(text), parent);
}

}  // namespace

CSymbolLookupDlg::CSymbolLookupDlg(CSymbolLookupContext ctx, QWidget* parent)
    : QDialog(parent), m_ctx(std::move(ctx))
{
    setWindowTitle(QStringLiteral("Symbol Lookup"));
    m_client.listener = this;
    m_client.clientId = 0;
    if (m_ctx.fetch.resolver)
        m_client.SetResolver(m_ctx.fetch.resolver);

    m_pServer = new QComboBox(this);
    m_pExchange = new QComboBox(this);
    m_pCompany = new QLineEdit(this);
    m_pStatus = new QLabel(FromAnsi(UpdateString(IDS_IDLE)), this);
    // By default a Qt label guesses the format and would render text that looks like HTML; this
    // keeps host names and messages literal.
    m_pStatus->setTextFormat(Qt::PlainText);
    m_pList = new CTitleTipListCtrl(this);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setHeaderLabels({QStringLiteral("Symbol"), QStringLiteral("Name")});
    m_pList->setColumnWidth(0, 100);
    m_pList->SetTitleTips(m_ctx.pSettings->m_bViewDataTips);
    m_pLookup = Button("&Lookup", this);
    m_pLookup->setDefault(true);
    m_pStop = Button("&Stop", this);
    m_pAdd = Button("&Add to document", this);
    m_pPrev = Button("< &Prev Page", this);
    m_pNext = Button("&Next Page >", this);
    auto* close = Button("&Close", this);
    m_pSaveServer = new QCheckBox(QStringLiteral("Sa&ve Server"), this);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Server"), this), 0, 0);
    form->addWidget(m_pServer, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Company"), this), 1, 0);
    form->addWidget(m_pCompany, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Exchange"), this), 2, 0);
    form->addWidget(m_pExchange, 2, 1);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {m_pLookup, m_pStop, close})
        side->addWidget(b);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addLayout(side);
    auto* pages = new QHBoxLayout;
    pages->addWidget(m_pAdd);
    pages->addWidget(m_pSaveServer);
    pages->addStretch();
    pages->addWidget(m_pPrev);
    pages->addWidget(m_pNext);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pList, 1);
    layout->addLayout(pages);
    layout->addWidget(m_pStatus);
    resize(480, 380);

    // Services with a lookup page; "lookup_server" -1 means the current quote service.
    for (const ServerChoice& c : m_ctx.pServers->GetServerChoices(ServerChoiceFilter::Lookup))
        m_pServer->addItem(FromAnsi(c.strName), c.nId);
    int nWanted = m_ctx.pSettings->m_nLookupServer;
    if (nWanted == -1)
        nWanted = m_ctx.pSettings->m_nQuoteServer;
    // The resolved id is written back at once, so a setting of -1 is replaced by the current quote
    // service even if no lookup follows.
    m_ctx.pSettings->m_nLookupServer = nWanted;
    // A wanted service that is not in the list gives -1 here and falls back to the first. With an
    // empty list the box has no current entry, and SelectedServer returns null.
    const int at = m_pServer->findData(nWanted);
    m_pServer->setCurrentIndex(at >= 0 ? at : 0);
    m_pSaveServer->setChecked(m_ctx.pSettings->m_bLookupSaveServer);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pStop, m_pExchange, m_pAdd, m_pSaveServer,
                                                      m_pPrev, m_pNext})
        w->setEnabled(false);

    connect(m_pLookup, &QPushButton::clicked, this, &CSymbolLookupDlg::OnLookup);
    connect(m_pStop, &QPushButton::clicked, this, &CSymbolLookupDlg::OnStop);
    connect(m_pAdd, &QPushButton::clicked, this, &CSymbolLookupDlg::OnAdd);
    connect(m_pPrev, &QPushButton::clicked, this, &CSymbolLookupDlg::OnPrevPage);
    connect(m_pNext, &QPushButton::clicked, this, &CSymbolLookupDlg::OnNextPage);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pServer, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CSymbolLookupDlg::OnServerChanged);
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] {
        const bool any = !m_pList->selectedItems().isEmpty();
        m_pAdd->setEnabled(any);
        m_pSaveServer->setEnabled(any);
    });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] { OnAdd(); });
    // The box was filled before its signal was connected, so the exchanges of the initial service
    // have to be loaded by this direct call.
    OnServerChanged();
}

// The listener is detached before the abort, so the abort cannot call back into a dialog that is
// being destroyed.
CSymbolLookupDlg::~CSymbolLookupDlg()
{
    m_client.listener = nullptr;
    m_client.AbortRequest();
}

int CSymbolLookupDlg::DoModal()
{
    return m_ctx.fetch.RunModal([this] { return exec(); });
}

QString CSymbolLookupDlg::StatusText() const
{
    return m_pStatus->text();
}

void CSymbolLookupDlg::SetStatus(const std::string& text)
{
    m_pStatus->setText(FromAnsi(text));
}

// Resolves the id stored with the entry at each call, and gives null when no entry is current.
CQuoteServer* CSymbolLookupDlg::SelectedServer() const
{
    const int i = m_pServer->currentIndex();
    return i < 0 ? nullptr : m_ctx.pServers->GetServerById(m_pServer->itemData(i).toInt());
}

// Exchanges and page texts belong to one service, so a change reloads the first and disables
// paging until a new result arrives. The exchange code is kept as item data, because OnLookup
// sends the code and not the name shown.
void CSymbolLookupDlg::OnServerChanged()
{
    CQuoteServer* server = SelectedServer();
    const bool bExchanges = server && server->m_bExchangeChoice;
    m_pExchange->setEnabled(bExchanges);
    m_pExchange->clear();
    m_client.body.clear();
    m_client.query.clear();
    if (bExchanges) {
        for (const LookupExchange& e : LookupExchanges(server->m_strName, server->m_nId))
            m_pExchange->addItem(QString::fromLatin1(e.name), QString::fromLatin1(e.code));
        m_pExchange->setCurrentIndex(m_pExchange->count() > 0 ? 0 : -1);
    }
    m_pPrev->setEnabled(false);
    m_pNext->setEnabled(false);
}

// Going idle does not bring back Prev and Next; ReadResultPage enables them when the new page
// offers them. After a failed or stopped request both therefore stay off, and a last page leaves
// Next disabled.
void CSymbolLookupDlg::SetBusy(bool bBusy)
{
    m_pStop->setEnabled(bBusy);
    m_pLookup->setEnabled(!bBusy);
    if (bBusy) {
        m_pPrev->setEnabled(false);
        m_pNext->setEnabled(false);
    }
}

// Loads the shared client with one request but does not send it. The reset has to come first,
// since the headers below are appended and only one of body and query is assigned.
void CSymbolLookupDlg::PrepareRequest(CQuoteServer& server, const std::string& query)
{
    m_client.ResetRequest();
    // A lookup host may name its port ("host:8080").
    m_client.host = server.m_strLurl;
    m_client.port = 80;
    const std::size_t colon = m_client.host.rfind(':');
    // The port is split off only when all the text after the last colon is a number from 1 to
    // 65535. "host:8080" gives "host" and 8080; "host:80x" or "host:70000" leaves the host text
    // whole and the port at 80.
    if (colon != std::string::npos) {
        int port = 0;
        const char* first = m_client.host.data() + colon + 1;
        const char* last = m_client.host.data() + m_client.host.size();
        const auto [end, ec] = std::from_chars(first, last, port);
        if (ec == std::errc() && end == last && port > 0 && port < 65536) {
            m_client.port = port;
            m_client.host.resize(colon);
        }
    }
    m_client.path = server.m_strLcgi.empty() ? std::string("/") : server.m_strLcgi;
    // A nonzero m_nLp sends the query as the body of a POST, zero as the query of a GET.
    m_client.method = server.m_nLp ? CHttpClient::kPost : CHttpClient::kGet;
    (server.m_nLp ? m_client.body : m_client.query) = query;
    if (server.m_nHKA)
        m_client.extraHeaders.push_back("Connection: Keep-Alive");
    if (server.m_nHH)
        m_client.extraHeaders.push_back("Host: " + server.m_strUrl);
    m_client.proxyHost = m_ctx.fetch.proxyEnabled ? m_ctx.fetch.proxyHost : std::string();
    m_client.proxyPort = m_ctx.fetch.proxyEnabled ? m_ctx.fetch.proxyPort : 0;
    // Both credential strings go into their headers as they are. HTTP Basic expects Base64 there,
    // so they must arrive already encoded. The proxy header also needs the proxy to be enabled.
    const std::string proxyCredentials =
        m_ctx.fetch.proxyCredentials ? m_ctx.fetch.proxyCredentials() : std::string();
    if (!proxyCredentials.empty() && m_ctx.fetch.proxyEnabled)
        m_client.extraHeaders.push_back("Proxy-Authorization: Basic " + proxyCredentials);
    if (!server.m_strCredentials.empty())
        m_client.extraHeaders.push_back("Authorization: Basic " + server.m_strCredentials);
    m_progress.Reset();
}

void CSymbolLookupDlg::StartPrepared()
{
    // The dialog turns busy before the network test, so Stop also works during the wait. If either
    // network callback is missing, the request starts directly.
    SetBusy(true);
    if (m_ctx.fetch.isNetworkUp && !m_ctx.fetch.isNetworkUp() && m_ctx.fetch.waitForNetwork) {
        // The flag is set before the callback is handed over, so even a callback that runs at once
        // finds it set.
        m_bWaitingForNetwork = true;
        SetStatus(std::string(UpdateString(IDS_WAITING_FOR_NETWORK)));
        // The callback may come after the dialog has gone or Stop was pressed; the guarded pointer
        // covers the first case and the flag the second. After Stop and a new Lookup two callbacks
        // can be pending: the first clears the flag and starts the request, the second finds it
        // cleared and does nothing.
        QPointer<CSymbolLookupDlg> self(this);
        m_ctx.fetch.waitForNetwork([self] {
            if (self && self->m_bWaitingForNetwork) {
                self->m_bWaitingForNetwork = false;
                self->m_client.StartRequest();
            }
        });
        return;
    }
    m_client.StartRequest();
}

void CSymbolLookupDlg::OnLookup()
{
    CQuoteServer* server = SelectedServer();
    if (!server)
        return;
    // Both choices go into the settings before the request is sent, so they are kept even when the
    // lookup fails.
    m_ctx.pSettings->m_nLookupServer = server->m_nId;
    m_ctx.pSettings->m_bLookupSaveServer = m_pSaveServer->isChecked();
    // A disabled box means the service takes no exchange, and the query is built with an empty
    // one.
    const std::string exchange =
        m_pExchange->isEnabled() ? ToAnsi(m_pExchange->currentData().toString()) : std::string();
    PrepareRequest(*server, BuildLookupQuery(*server, ToAnsi(m_pCompany->text()), exchange));
    StartPrepared();
}

void CSymbolLookupDlg::SendPageQuery(const std::string& pageText)
{
    CQuoteServer* server = SelectedServer();
    if (!server)
        return;
    // Page text that yields no query sends nothing and leaves the buttons as they were.
    const std::optional<std::string> query = BuildPageQuery(*server, pageText);
    if (!query)
        return;
    PrepareRequest(*server, *query);
    StartPrepared();
}

void CSymbolLookupDlg::OnPrevPage()
{
    SendPageQuery(m_strPrevPage);
}
void CSymbolLookupDlg::OnNextPage()
{
    SendPageQuery(m_strNextPage);
}

// Ends either phase: clearing the flag disarms a pending network callback, and the abort ends a
// request under way. The status is set after the abort, so "stopped" is the text that remains.
void CSymbolLookupDlg::OnStop()
{
    m_bWaitingForNetwork = false;
    m_client.AbortRequest();
    SetBusy(false);
    SetStatus(std::string(UpdateString(IDS_STOPPED)));
    emit requestEnded();
}

// The list holds one result page at a time, so matches have to be added before moving to another
// page.
void CSymbolLookupDlg::ReadResultPage(CQuoteServer& server)
{
    m_pList->clear();
    m_pAdd->setEnabled(false);
    // The splits change the lines the client holds, first at breaks and then at cells, and must be
    // done before ResponseLines is read.
    if (server.m_nLsp)
        m_client.SplitLinesAtBreaks();
    if (server.m_nLspT)
        m_client.SplitLinesAtCells();
    const LookupPage page = ScrapeLookupPage(server, m_client.ResponseLines());
    for (const LookupMatch& m : page.matches) {
        // Texts from the page are shown as they are, never as markup.
        auto* item = new QTreeWidgetItem({FromAnsi(m.symbol), FromAnsi(m.name)});
        m_pList->addTopLevelItem(item);
    }
    // When a page text is missing, the old string stays, but its button remains off since SetBusy,
    // so it is not sent again.
    if (page.prevText) {
        m_strPrevPage = *page.prevText;
        m_pPrev->setEnabled(true);
    }
    if (page.nextText) {
        m_strNextPage = *page.nextText;
        m_pNext->setEnabled(true);
    }
    // Replaces the progress text that OnHttpClientNotify set just before.
    if (page.matches.empty())
        SetStatus("No symbols found");
}

// Adds all the selected rows, also after a double-click on one of them. A row with an empty
// symbol, or one for which the document returns no symbol, is passed over and the rest are still
// added.
void CSymbolLookupDlg::OnAdd()
{
    CQuoteServer* server = SelectedServer();
    CQuotewellDoc& doc = *m_ctx.pDoc;
    const bool bSaveServer = m_pSaveServer->isChecked();
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pList->topLevelItem(i);
        if (!item->isSelected())
            continue;
        // Symbol and name are each cut to 299 UTF-16 units before they are converted.
        const std::string symbolText = ToAnsi(item->text(0).left(299));
        if (symbolText.empty())
            continue;
        CStockInfo* symbol = doc.GetSymbol(doc.AddSymbolToCurrentView(symbolText));
        if (!symbol)
            continue;
        symbol->m_strCompany = ToAnsi(item->text(1).left(299));
        if (bSaveServer && server)
            symbol->m_nQuoteServer = server->m_nId;
        // File names are given only where none is set, so names the symbol already has are kept. A
        // new ABC gets "ABC.txt" for both histories, each under its own directory.
        if (symbol->m_strIntradayFile.empty())
            symbol->RenameIntradayFile(doc.GetIntradayDirectory(), symbol->m_strSymbol + ".txt");
        if (symbol->m_strEodFile.empty())
            symbol->RenameEodFile(doc.GetEndOfDayDirectory(), symbol->m_strSymbol + ".txt");
        doc.SetModifiedFlag();
        doc.UpdateAllViews(nullptr, HINT_SYMBOL_ALL, symbol);
    }
}

// Runs for each client event. The progress text is set first, so the branches below can replace it
// with a more exact message.
void CSymbolLookupDlg::OnHttpClientNotify(CHttpClient& client, int, int event, qint64 value)
{
    if (m_ctx.fetch.noteActivity)
        m_ctx.fetch.noteActivity();
    CQuoteServer* server = SelectedServer();
    const std::string host = server ? server->m_strUrl : client.host;
    SetStatus(m_progress.OnEvent(client, event, value, host));
    switch (event) {
    case HCN_CONNECT_FAILED:
        client.AbortRequest();
        SetBusy(false);
        emit requestEnded();
        break;
    case HCN_DONE: {
        SetBusy(false);
        int status = 0;
        client.GetStatusCode(status);
        // The prompts and a repeated request run from the event loop: the client is still
        // inside its own notification here.
        if (status == 407) {
            // With the dialog as context, Qt drops the call if the dialog is destroyed first.
            // OnLookup builds the request anew, which brings the new credentials into its headers.
            // requestEnded is held back until the prompt is declined, because an accepted one
            // leads to another request.
            QTimer::singleShot(0, this, [this] {
                if (m_ctx.fetch.promptProxyCredentials && m_ctx.fetch.promptProxyCredentials())
                    OnLookup();
                else
                    emit requestEnded();
            });
            return;
        }
        if (status == 401 && server) {
            QTimer::singleShot(0, this, [this] {
                // The service is read again because the selection can change between the
                // notification and this call.
                CQuoteServer* s = SelectedServer();
                if (s && m_ctx.promptServerCredentials && m_ctx.promptServerCredentials(*s))
                    OnLookup();
                else
                    emit requestEnded();
            });
            return;
        }
        // A status still at 0 means no code was obtained, and the progress text stays. A 404
        // replaces it with "The server answered 404", and the list keeps its former rows.
        if (status == 200 && server)
            ReadResultPage(*server);
        else if (status != 0)
            SetStatus("The server answered " + std::to_string(status));
        emit requestEnded();
        break;
    }
    default:
        break;
    }
}

}  // namespace tickora
