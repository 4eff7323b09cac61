// The Proxy page: host and port checks, values kept while the proxy is off, and a credential
// that never follows the user to another proxy.
#include "prefs/ProxyConfigPage.h"

#include "model/StockInfo.h"
#include "quotes/UpdateRequest.h"
#include "tests/prefs/PrefsTestFrame.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace prefstest;

namespace {

// Each test fills the frame's settings, opens the sheet at this page index, edits the widgets
// through simulated input and presses OK. The outcome is then read from the same settings object,
// the recorded messages and whether the sheet is still open. The last test goes one step further
// and builds a quote request from the stored values.
constexpr int kProxyPage = 5;

// Typing over a selection replaces the old text, and key events pass through the field's own
// limits, which setText() would partly bypass. An empty text produces no key events at all, so
// without the clear() branch the old value would stay.
void SetText(QLineEdit* e, const QString& text)
{
    e->selectAll();
    if (text.isEmpty())
        e->clear();
    else
        QTest::keyClicks(e, text);
}

TEST(ProxyConfigPage, HostAndPortAreCheckedAndTheCredentialStaysWithItsProxy)
{
    // A row with a message expects OK to be refused; a row without one expects the sheet to close
    // with the typed values stored.
    struct Case {
        const char* why;
        bool use;
        const char* host;
        const char* port;
        const char* message;  // empty: applied
        bool keepsCredential;
    };
    const Case cases[] = {
        {"the same proxy switched off keeps its credential", false, "proxy.lan", "3128", "", true},
        {"another host forgets it", true, "other.lan", "3128", "", false},
        {"another port forgets it", true, "proxy.lan", "8080", "", false},
        {"port 0 with the proxy on", true, "proxy.lan", "0",
         "Please enter an integer between 1 and 65535.", true},
        {"a blank in the host", true, "proxy lan", "3128",
         "Enter a proxy host name without blanks or control characters.", true},
        {"no host with the proxy on", true, "", "3128", "Enter the name of the proxy host.", true},
    };
    for (const Case& c : cases) {
        // A new frame for each row keeps a credential dropped by one row from affecting the next.
        TestFrame frame;
        frame.settings.m_bProxyEnabled = true;
        frame.settings.m_strProxyHost = "proxy.lan";
        frame.settings.m_nProxyPort = 3128;
        frame.settings.m_strProxyCredential = "dXNlcjpwYXNz";
        OpenSheet s(frame, kProxyPage);
        CProxyConfigPage& p = *s.sheet.m_proxy;
        // A click toggles the box, so it is sent just where the stored state, on, differs from the
        // row's.
        if (p.m_useProxy->isChecked() != c.use)
            p.m_useProxy->click();
        SetText(p.m_host, QString::fromLatin1(c.host));
        SetText(p.m_port, QString::fromLatin1(c.port));
        s.Ok();
        // Checked before the branch because it holds for both outcomes: a refused OK must leave
        // the stored credential alone as well.
        EXPECT_EQ(frame.settings.m_strProxyCredential.empty(), !c.keepsCredential) << c.why;
        if (*c.message) {
            EXPECT_TRUE(s.Open()) << c.why;
            EXPECT_EQ(frame.messages, std::vector<std::string>{c.message}) << c.why;
            EXPECT_EQ(frame.settings.m_strProxyHost, "proxy.lan") << c.why;
            // The checks below compare with the typed values, which a refused OK has not stored.
            continue;
        }
        EXPECT_FALSE(s.Open()) << c.why;
        EXPECT_EQ(frame.settings.m_bProxyEnabled, c.use) << c.why;
        EXPECT_EQ(frame.settings.m_strProxyHost, c.host) << c.why;
        EXPECT_EQ(frame.settings.m_nProxyPort, std::atoi(c.port)) << c.why;
    }
}

TEST(ProxyConfigPage, TheFieldsRefuseWhatTheyCannotHold)
{
    TestFrame frame;
    OpenSheet s(frame, kProxyPage);
    CProxyConfigPage& p = *s.sheet.m_proxy;
    // One character more than fits: the 101st key press must change nothing.
    SetText(p.m_host, QString(101, QLatin1Char('h')));
    EXPECT_EQ(p.m_host->text().size(), 100);
    // The letter is dropped without ending the input, so 80, then 801, give 80801.
    SetText(p.m_port, "80a801");
    EXPECT_EQ(p.m_port->text(), "80801") << "digits only, five at most";
}

TEST(ProxyConfigPage, WithTheProxyOffTheCredentialIsNotSentToTheService)
{
    TestFrame frame;
    frame.settings.m_bProxyEnabled = true;
    frame.settings.m_strProxyHost = "proxy.lan";
    frame.settings.m_strProxyCredential = "dXNlcjpwYXNz";
    OpenSheet s(frame, kProxyPage);
    s.sheet.m_proxy->m_useProxy->click();
    s.Ok();
    CQuoteRequestContext ctx;
    ctx.bProxyEnabled = frame.settings.m_bProxyEnabled;
    ctx.strProxyHost = frame.settings.m_strProxyHost;
    ctx.nProxyPort = frame.settings.m_nProxyPort;
    ctx.strProxyCredential = frame.settings.m_strProxyCredential;
    CStockInfo ibm;
    ibm.m_strSymbol = "IBM";
    const CQuoteRequest r = BuildQuoteRequest(*frame.list.GetServer(0), {&ibm}, false, ctx);
    // Switching the proxy off can leave the credential in the settings, as the first test shows,
    // so the request builder has to leave the header out itself.
    EXPECT_FALSE(r.bViaProxy);
    EXPECT_EQ(r.strText.find("Proxy-Authorization"), std::string::npos);
}

}  // namespace
