// Web pages from the main window: the browser link (the program's own WWW_* service on the
// session bus, and the route to the user's browser), the news page of a symbol and the
// product page. Views, the ticker and the dialogs reach it through the frame's OpenUrl,
// CanShowNews and ShowNews.
#pragma once

#include "platform/CmdTarget.h"

#include <functional>
#include <memory>
#include <string>

namespace tickora {

class CBrowserLink;
class CDDEObject;
class CMainFrame;
class CStockInfo;

class CBrowserFeature final : public ICmdTarget {
public:
    explicit CBrowserFeature(CMainFrame& frame);
    ~CBrowserFeature() override;

    // The open-URL routine; anything that is not a web address is refused with
    // "Unable to start browser".
    void OpenUrl(const std::string& address);
    void LaunchBrowser(const std::string& address, std::function<void(bool)> done);
    void ShowNews(CStockInfo& symbol);

    CBrowserLink& Link() { return *m_link; }
    CDDEObject* Dde() const { return m_dde.get(); }

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

private:
    void Tell(const std::string& text);

    CMainFrame& m_frame;
    std::unique_ptr<CDDEObject> m_dde;  // null without a session bus
    std::unique_ptr<CBrowserLink> m_link;
};

}  // namespace tickora
