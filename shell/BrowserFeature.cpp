/*
 * Connects the main window to the browser link: the news page and the product command each work
 * out an address and pass it to OpenUrl, which hands it to CBrowserLink. The constructor makes the
 * optional session-bus object first, because the link is given a plain pointer to it, and then
 * hooks the link's callbacks to the frame's session and prompts. Those callbacks reach the frame
 * through this object.
 */
#include "shell/BrowserFeature.h"

#include "platform/BrowserLink.h"
#include "platform/DdeLink.h"
#include "quotes/NewsQuery.h"
#include "quotes/QuoteServerList.h"
#include "res/CommandIds.h"
#include "shell/FramePrompts.h"
#include "shell/MainFrame.h"

#include <QDBusConnection>

namespace tickora {

namespace {

constexpr char kNoNewsServer[] =
    "No news server is currently selected.  Please select one in Network Preferences before using "
    "this command.";

}  // namespace

CBrowserFeature::CBrowserFeature(CMainFrame& frame) : m_frame(frame)
{
    // Only the user's own session bus: without one the link goes straight to the desktop.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        m_dde =
            std::make_unique<CDDEObject>(bus, [this] { return m_frame.Scheduler().CurrentTime(); });
        // An object that could not register is dropped, so the link gets null just as it does
        // without a session bus.
        if (!m_dde->IsRegistered())
            m_dde.reset();
    }
    // m_link is declared after m_dde and so destroyed before it; the plain pointer stays valid for
    // the link's whole life.
    m_link = std::make_unique<CBrowserLink>(m_dde.get());
    m_link->onNetworkActivity = [this] {
        if (m_frame.Session())
            m_frame.Session()->NoteNetworkActivity(m_frame.Scheduler().CurrentTime());
    };
    m_link->onError = [this](const std::string& text) { Tell(text); };
}

// Defined here because unique_ptr needs the complete CDDEObject and CBrowserLink types to delete
// them.
CBrowserFeature::~CBrowserFeature() = default;

void CBrowserFeature::Tell(const std::string& text)
{
    m_frame.Prompts().Ask(text, PromptButtons::Ok);
}

void CBrowserFeature::OpenUrl(const std::string& address)
{
    m_link->OpenUrl(address);
}

void CBrowserFeature::LaunchBrowser(const std::string& address, std::function<void(bool)> done)
{
    m_link->LaunchBrowser(address, std::move(done));
}

void CBrowserFeature::ShowNews(CStockInfo& symbol)
{
    // Looked up on each call, so a newly chosen news server is used at once.
    const CQuoteServer* news = m_frame.Servers().GetServerById(m_frame.Settings().m_nNewsServer);
    if (!news) {
        Tell(kNoNewsServer);
        return;
    }
    OpenUrl(BuildNewsAddress(*news, symbol));
}

bool CBrowserFeature::OnCommand(unsigned id)
{
    if (id != ID_HELP_PRODUCTINFO)
        return false;
    OpenUrl(m_frame.Settings().m_strProductUrl);
    return true;
}

bool CBrowserFeature::OnUpdateCommand(CCmdUI& ui)
{
    if (ui.id != ID_HELP_PRODUCTINFO)
        return false;
    // The router asks this before running a command, so through it OnCommand is not reached with
    // an empty address.
    ui.Enable(!m_frame.Settings().m_strProductUrl.empty());
    return true;
}

}  // namespace tickora
