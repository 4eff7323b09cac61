// The Symbol Lookup dialog end to end against pages served on 127.0.0.1: three services' key
// sets, GET and POST, the exchange parameter, two result pages linked both ways, the empty
// page said, Stop, the 401 prompt and repeat, adding to the document.
#include "symbolsheet/SymbolLookupDlg.h"

#include "controls/TitleTipListCtrl.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/StockInfo.h"
#include "quotes/QuoteServer.h"
#include "quotes/QuoteServerList.h"
#include "tests/support/FakeHostResolver.h"
#include "tests/support/TestQuoteServer.h"
#include "tests/support/TestWait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tickora;

namespace {

using Reply = CTestQuoteServer::Reply;

// Runs symbol lookups from the dialog over a real socket to a local server and checks the request
// sent, the rows shown and the effect on the document. SetUp points the services at that server
// under a name only the fake resolver knows, and fills the context with pointers to the fixture's
// own objects. Open creates a dialog from that context, so a test changes the context first and
// opens afterwards. Press clicks a button and waits for the dialog's requestEnded signal, after
// which rows and status can be read.
class LookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must precede the host string below, which contains the port chosen here.
        ASSERT_TRUE(server.Listen());
        resolver.names[QStringLiteral("lookup.test")] = QHostAddress(QHostAddress::LocalHost);
        servers.AddBuiltinServers();
        const std::string host = "lookup.test:" + std::to_string(server.Port());
        // Redirects each service that has a lookup URL, so no lookup leaves the machine. Services
        // without one are left as they are.
        for (int i = 0; i < servers.GetCount(); ++i)
            if (!servers.GetServer(i)->m_strLurl.empty())
                servers.GetServer(i)->SetParam("Lurl", host);
        // No lookup service is remembered yet, so the dialog has to start with the current quote
        // service, Yahoo!.
        settings.m_nLookupServer = -1;
        settings.m_nQuoteServer = servers.GetServer(servers.FindServerByName("Yahoo!"))->m_nId;
        ctx.fetch.resolver = &resolver;
        ctx.pDoc = &doc;
        ctx.pSettings = &settings;
        ctx.pServers = &servers;
        doc.SetSettings(&settings);
    }

    std::unique_ptr<CSymbolLookupDlg> Open()
    {
        auto dlg = std::make_unique<CSymbolLookupDlg>(ctx);
        dlg->show();
        return dlg;
    }
    static void Select(CSymbolLookupDlg& dlg, const char* service)
    {
        QComboBox* c = dlg.ServerCombo();
        c->setCurrentIndex(c->findText(QString::fromLatin1(service)));
    }
    // Presses a button and waits for the request it starts to end.
    static bool Press(CSymbolLookupDlg& dlg, QPushButton* button)
    {
        bool ended = false;
        // Connected before the click, so a request that ends at once is not missed.
        auto conn = QObject::connect(&dlg, &CSymbolLookupDlg::requestEnded, [&] { ended = true; });
        QTest::mouseClick(button, Qt::LeftButton);
        const bool ok = WaitUntil([&] { return ended; }, 5000);
        // The lambda refers to the local flag, so it must not stay connected after this function
        // returns.
        QObject::disconnect(conn);
        return ok;
    }
    // Symbol and name of each row in list order, as plain strings, so a whole result can be
    // compared in one step.
    static std::vector<std::pair<std::string, std::string>> Rows(CSymbolLookupDlg& dlg)
    {
        std::vector<std::pair<std::string, std::string>> out;
        for (int i = 0; i < dlg.Results()->topLevelItemCount(); ++i)
            out.emplace_back(dlg.Results()->topLevelItem(i)->text(0).toStdString(),
                             dlg.Results()->topLevelItem(i)->text(1).toStdString());
        return out;
    }

    CTestQuoteServer server;
    CFakeHostResolver resolver;
    CQuoteServerList servers;
    CSettings settings;
    CQuotewellDoc doc;
    CSymbolLookupContext ctx;
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

}  // namespace

TEST_F(LookupTest, ThreeServicesKeySetsGetAndPost)
{
    auto dlg = Open();
    EXPECT_EQ(dlg->ServerCombo()->currentText(), "Yahoo!") << "the current quote service";
    EXPECT_FALSE(dlg->ExchangeCombo()->isEnabled());
    EXPECT_FALSE(dlg->StopButton()->isEnabled());

    // Yahoo!: a GET of the form, the company as one value.
    server.SetDefaultReply(
        CTestQuoteServer::TextReply("<a href=\"/quotes?symbols=T&d=t\">T</a>\n AT&amp;T Corp \n"
                                    "<a href=\"/quotes?symbols=TX&d=t\">TX</a>\nText<ron\n"
                                    "<a href=\"/quotes?symbols=MORE&d=t\">more</a>\n"));
    // The text stays in the field through the whole test; the Security APL request further down
    // sends the same company.
    QTest::keyClicks(dlg->CompanyEdit(), "AT&T Corp");
    ASSERT_TRUE(Press(*dlg, dlg->LookupButton()));
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(server.Requests()[0].method, "GET");
    // The company is one form value: '&' becomes %26 so that it cannot start a new parameter, and
    // the space becomes '+'.
    EXPECT_EQ(server.Requests()[0].target, "/lookup?SEARCH=AT%26T+Corp");
    // Three links were served but two rows are expected. "AT&amp;T" stays undecoded and "Text<ron"
    // is not cut at the '<'.
    EXPECT_EQ(Rows(*dlg), (Pairs{{"T", "AT&amp;T Corp"}, {"TX", "Text<ron"}}))
        << "the last row dropped; texts shown as they are";
    // A lookup stores the service it used in the settings.
    EXPECT_EQ(settings.m_nLookupServer, dlg->ServerCombo()->currentData().toInt());
    EXPECT_EQ(dlg->StatusText(), "Idle");

    // Security APL: a POST with the exchange code; the name on the next line.
    Select(*dlg, "Security APL");
    // Asserted because the exchange is chosen next, and only some services take one; it was off
    // for Yahoo!.
    ASSERT_TRUE(dlg->ExchangeCombo()->isEnabled());
    dlg->ExchangeCombo()->setCurrentIndex(2);  // "Canadian Stocks"
    server.SetDefaultReply(CTestQuoteServer::TextReply(
        "<a href=/cgi-bin/qs?tick=BCE>BCE</a>\nCompany: BCE Inc<br>\n"));
    ASSERT_TRUE(Press(*dlg, dlg->LookupButton()));
    EXPECT_EQ(server.Requests().last().method, "POST");
    // The same encoding as in the GET, but sent as the body, with the code of the chosen exchange
    // added.
    EXPECT_EQ(server.Requests().last().body, "tick=AT%26T+Corp&universe=CA-STOCK");
    EXPECT_EQ(Rows(*dlg), (Pairs{{"BCE", "BCE Inc"}}));

    // CNN: the name on the symbol's own line, each pair once.
    Select(*dlg, "CNN Financial Network");
    server.SetDefaultReply(CTestQuoteServer::TextReply(
        "<tr><td>Intel</td><td><a href=\"/stockquote?symbols=INTC\">INTC</a>\n"));
    ASSERT_TRUE(Press(*dlg, dlg->LookupButton()));
    EXPECT_EQ(Rows(*dlg), (Pairs{{"INTC", "Intel"}}));

    // A page without a pair says so.
    server.SetDefaultReply(CTestQuoteServer::TextReply("<html>nothing here</html>\n"));
    // The row of the previous lookup must disappear too, not only the new page stay without
    // results.
    ASSERT_TRUE(Press(*dlg, dlg->LookupButton()));
    EXPECT_TRUE(Rows(*dlg).empty());
    EXPECT_EQ(dlg->StatusText(), "No symbols found");
}

TEST_F(LookupTest, TwoPagesLinkedBothWaysAndAdd)
{
    CQuoteServer* yahoo = servers.GetServer(servers.FindServerByName("Yahoo!"));
    yahoo->SetParam("LiDL", "0");
    yahoo->SetParam("LnxK", "Next");
    // The part of the link between "SEARCH=" and the closing quote is "ibm%20co&b=20", and that is
    // what the request for the second page carries.
    yahoo->SetParam("LnxuK", "SEARCH=");
    yahoo->SetParam("LnxuT", "\"");
    yahoo->SetParam("LprK", "Prev");
    yahoo->SetParam("LpruK", "SEARCH=");
    yahoo->SetParam("LpruT", "\"");
    // Only the next link contains "b=20". The first lookup has no b and the previous link has
    // "b=0", so both get the first page.
    server.handler = [](const CTestQuoteServer::Request& r) {
        if (r.target.contains("b=20"))
            return CTestQuoteServer::TextReply("<a href=\"/quotes?symbols=IBM2&\">\nIBM Two\n<a "
                                               "href=\"/lookup?SEARCH=ibm%20co&b=0\">Prev</a>\n");
        return CTestQuoteServer::TextReply("<a href=\"/quotes?symbols=IBM&\">\nIBM One\n<a "
                                           "href=\"/lookup?SEARCH=ibm%20co&b=20\">Next</a>\n");
    };
    auto dlg = Open();
    QTest::keyClicks(dlg->CompanyEdit(), "ibm co");
    ASSERT_TRUE(Press(*dlg, dlg->LookupButton()));
    EXPECT_EQ(Rows(*dlg), (Pairs{{"IBM", "IBM One"}}));
    ASSERT_TRUE(dlg->NextButton()->isEnabled());
    // The first page has no link back, so each button follows what the page on show offers.
    EXPECT_FALSE(dlg->PrevButton()->isEnabled());
    ASSERT_TRUE(Press(*dlg, dlg->NextButton()));
    EXPECT_EQ(server.Requests().last().target, "/lookup?SEARCH=ibm%20co&b=20")
        << "the link's own escape is not encoded again";
    EXPECT_EQ(Rows(*dlg), (Pairs{{"IBM2", "IBM Two"}}));
    ASSERT_TRUE(dlg->PrevButton()->isEnabled());
    ASSERT_TRUE(Press(*dlg, dlg->PrevButton()));
    // Going back replaces the rows of page two instead of adding to them.
    EXPECT_EQ(Rows(*dlg), (Pairs{{"IBM", "IBM One"}}));

    // Add: double click on the row; the symbol gets its history names and the service.
    dlg->SaveServerBox()->setChecked(true);
    QTreeWidget* list = dlg->Results();
    const QRect r = list->visualItemRect(list->topLevelItem(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    const int i = doc.FindSymbol("IBM");
    // Stops the test when the symbol was not added, as the index is used right below.
    ASSERT_GE(i, 0);
    EXPECT_EQ(doc.GetSymbol(i)->m_strIntradayFile, "IBM.txt");
    // The service is stored with the symbol because the box was checked before the double click.
    EXPECT_EQ(doc.GetSymbol(i)->m_nQuoteServer, yahoo->m_nId);
    EXPECT_TRUE(dlg->isVisible()) << "the dialog stays open";
}

TEST_F(LookupTest, StopAnd401PromptRepeat)
{
    auto dlg = Open();
    Reply silent;
    silent.behaviour = CTestQuoteServer::Behaviour::kNeverAnswer;
    server.SetDefaultReply(silent);
    // Clicked directly, because Press would wait for the end of a request that gets no answer.
    QTest::mouseClick(dlg->LookupButton(), Qt::LeftButton);
    // Stop is tried only after the server has the request, so it interrupts one that is really
    // under way.
    ASSERT_TRUE(WaitUntil([&] { return server.Requests().size() == 1; }));
    EXPECT_TRUE(dlg->StopButton()->isEnabled());
    EXPECT_FALSE(dlg->LookupButton()->isEnabled());
    QTest::mouseClick(dlg->StopButton(), Qt::LeftButton);
    // Read without waiting: the click on Stop must have ended the request by the time it returns.
    EXPECT_EQ(dlg->StatusText(), "Stopped");
    EXPECT_TRUE(dlg->LookupButton()->isEnabled());

    int prompts = 0;
    // Stands in for the user: it stores credentials on the service and returns true, upon which
    // the request is repeated.
    ctx.promptServerCredentials = [&](CQuoteServer& s) {
        ++prompts;
        s.m_strCredentials = "dXNlcjpwdw==";
        return true;
    };
    // A new dialog is needed, as the prompt was added to the context after the first one had been
    // opened.
    dlg = Open();
    // Takes precedence over the silent default reply still set above. It refuses with 401 until an
    // Authorization header arrives.
    server.handler = [](const CTestQuoteServer::Request& r) {
        if (r.Header("Authorization").isEmpty())
            return CTestQuoteServer::TextReply("no", 401, "Unauthorized");
        return CTestQuoteServer::TextReply(
            "<a href=\"/quotes?symbols=OK&\">\nOk\n<a href=\"/quotes?symbols=NO&\">\n");
    };
    // Waits for rows and not for requestEnded, so the wait spans the refusal, the prompt and the
    // repeat. The flag lets only one poll press the button.
    ASSERT_TRUE(WaitUntil([&] {
        static bool pressed = false;
        if (!pressed) {
            pressed = true;
            QTest::mouseClick(dlg->LookupButton(), Qt::LeftButton);
        }
        return !Rows(*dlg).empty();
    }));
    // One prompt is enough: the repeat already carries the stored credentials, sent unchanged
    // after "Basic ".
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(server.Requests().last().Header("Authorization"), "Basic dXNlcjpwdw==");
}
