// What the dialogs that fetch a page (the version query, downloads) need from the main window:
// the network session, the proxy settings and its credentials prompt, and the modal rule.
#pragma once

#include <functional>
#include <string>

namespace tickora {

class IHostResolver;

struct CFetchContext {
    // Null: the network is taken as up.
    std::function<bool()> isNetworkUp;
    // Registers the one-shot "network ready" call and asks the session to connect.
    std::function<void(std::function<void()> ready)> waitForNetwork;
    // Each step of a fetch counts as network activity (for the dial-up idle hang-up).
    std::function<void()> noteActivity;

    bool proxyEnabled = false;
    std::string proxyHost;
    int proxyPort = 0;
    // The proxy's credentials text ("pps1"); the prompt asks for new ones after a 407 and
    // returns true when the user gave them.
    std::function<std::string()> proxyCredentials;
    std::function<bool()> promptProxyCredentials;

    // Runs a modal dialog so the main window knows one is open; null: run it directly.
    std::function<int(const std::function<int()>&)> runModal;
    // Tests point host names at loopback; null: the system's resolver.
    IHostResolver* resolver = nullptr;

    int RunModal(const std::function<int()>& dialog) const
    {
        return runModal ? runModal(dialog) : dialog();
    }
};

}  // namespace tickora
