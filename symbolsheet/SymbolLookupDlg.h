// "Symbol Lookup": finds ticker symbols by company name at a quote service's lookup page,
// lists the symbol and name pairs the page gives, follows its previous and next page links and
// adds the chosen symbols to the document. Every step shows in the status line; a page with no
// pair says so.
#pragma once

#include "quotes/net/HttpClient.h"
#include "quotes/net/HttpProgress.h"
#include "wizard/FetchContext.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tickora {

class CQuoteServer;
class CQuoteServerList;
class CQuotewellDoc;
class CTitleTipListCtrl;
struct CSettings;

struct CSymbolLookupContext {
    CFetchContext fetch;  // network, proxy and its credentials, the modal rule, the resolver
    CQuotewellDoc* pDoc = nullptr;         // required
    CSettings* pSettings = nullptr;        // required
    CQuoteServerList* pServers = nullptr;  // required
    // After a 401: asks for the service's credentials into its saved credentials; true when
    // the user gave them. Empty: a 401 ends the lookup.
    std::function<bool(CQuoteServer&)> promptServerCredentials;
};

class CSymbolLookupDlg : public QDialog, private IHttpClientListener {
    Q_OBJECT
public:
    explicit CSymbolLookupDlg(CSymbolLookupContext ctx, QWidget* parent = nullptr);
    ~CSymbolLookupDlg() override;

    int DoModal();

    void OnLookup();
    void OnStop();
    void OnAdd();
    void OnPrevPage();
    void OnNextPage();

    QComboBox* ServerCombo() const { return m_pServer; }
    QComboBox* ExchangeCombo() const { return m_pExchange; }
    QLineEdit* CompanyEdit() const { return m_pCompany; }
    CTitleTipListCtrl* Results() const { return m_pList; }
    QPushButton* LookupButton() const { return m_pLookup; }
    QPushButton* StopButton() const { return m_pStop; }
    QPushButton* AddButton() const { return m_pAdd; }
    QPushButton* PrevButton() const { return m_pPrev; }
    QPushButton* NextButton() const { return m_pNext; }
    QCheckBox* SaveServerBox() const { return m_pSaveServer; }
    QString StatusText() const;
    CHttpClient& Client() { return m_client; }

signals:
    // A request ended (done, failed or stopped): for tests that wait on it.
    void requestEnded();

private:
    CQuoteServer* SelectedServer() const;
    void OnServerChanged();
    void PrepareRequest(CQuoteServer& server, const std::string& query);
    void StartPrepared();
    void SendPageQuery(const std::string& pageText);
    void ReadResultPage(CQuoteServer& server);
    void SetBusy(bool bBusy);
    void SetStatus(const std::string& text);
    void OnHttpClientNotify(CHttpClient& client, int clientId, int event, qint64 value) override;

    CSymbolLookupContext m_ctx;
    CHttpClient m_client;
    std::string m_strNextPage;
    std::string m_strPrevPage;
    CHttpProgress m_progress;
    bool m_bWaitingForNetwork = false;

    QComboBox* m_pServer;
    QComboBox* m_pExchange;
    QLineEdit* m_pCompany;
    QLabel* m_pStatus;
    CTitleTipListCtrl* m_pList;
    QPushButton* m_pLookup;
    QPushButton* m_pStop;
    QPushButton* m_pAdd;
    QPushButton* m_pPrev;
    QPushButton* m_pNext;
    QCheckBox* m_pSaveServer;
};

}  // namespace tickora
