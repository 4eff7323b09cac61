// The network session: the "sockets started" flag, bringing the network up when a request
// waits for it (dialling first when the user works through dial-up), the one-shot "network
// ready" notification, the dial time-out and the hang-up after inactivity. The one-second
// timer drives it through OnTick; dial-up goes through an IDialUp.
//
// A tick that arrives while a credentials prompt is open (its nested event loop keeps the
// timer running) does nothing: it must not dial, prompt or dispatch again.
#pragma once

#include "platform/DialUp.h"
#include "quotes/UpdateScheduler.h"

#include <functional>
#include <optional>
#include <string>

namespace tickora {

class CNetworkSession final : public IUpdateNetworkPort {
public:
    // Asks for the dial-up user name and password (both preset); false on Cancel.
    using DialPrompt = std::function<bool(std::string& user, std::string& password)>;

    CNetworkSession(CUpdateScheduler& scheduler, CSettings& settings, IDialUp& dialup,
                    const IClock& clock);
    ~CNetworkSession() override;

    void SetDialPrompt(DialPrompt prompt) { m_dialPrompt = std::move(prompt); }
    // The command-line words "dialup" and "lan" override "ras_enabled" for a run.
    void SetDialUpOverride(std::optional<bool> enabled) { m_dialUpOverride = enabled; }
    bool IsDialUpEnabled() const;
    // Dial-up is asked for and a dial-up service exists; without one the network is used as
    // it is, as on a machine without dial-up networking.
    bool UsesDialUp() const { return IsDialUpEnabled() && m_dialup.IsAvailable(); }

    // ---- IUpdateNetworkPort ----
    bool IsSocketsStarted() const override { return m_bSocketsStarted; }
    bool IsNetworkUp() const override;
    void ReconnectNetwork() override;
    void RequestConnect() override { m_bConnectPending = true; }
    void NoteNetworkActivity(Time64 now) override { m_tLastActivity = now; }

    // One callback told once, the next time the session starts; an empty one clears it.
    void SetNetworkNotify(std::function<void()> notify) { m_notify = std::move(notify); }

    bool EnsureNetwork();
    void CloseNetwork();
    bool StartWinsock();
    void StopWinsock();
    int DialConnection();
    int HangUpConnection();
    bool IsDialupActive() const;
    bool IsDialupConnected() const;
    static unsigned GetRasStateTextId(int nState);
    void OnRasDialEvent(int nState, int nError);

    // Step 8 of the one-second tick: bring the network up, or time a dial out, or dispatch the
    // queue and queue the due symbols; then the idle hang-up. Polls dial-up states once.
    void OnTick(bool bUpdatesOn, bool bStopped);
    // Shutdown: clients closed, queue emptied, the session closed (our dial hung up).
    void Shutdown();

    bool IsConnectPending() const { return m_bConnectPending; }
    Time64 DialStartTime() const { return m_tDialStart; }
    bool IsDialledByUs() const { return m_bDialledByUs; }
    Time64 LastNetworkActivity() const { return m_tLastActivity; }

private:
    int DialTimeoutMinutes() const;
    void DropAllRequests();

    CUpdateScheduler& m_scheduler;
    CSettings& m_settings;
    IDialUp& m_dialup;
    const IClock& m_clock;
    DialPrompt m_dialPrompt;
    std::optional<bool> m_dialUpOverride;
    std::function<void()> m_notify;
    bool m_bSocketsStarted = false;
    bool m_bConnectPending = false;
    bool m_bDialledByUs = false;
    Time64 m_tDialStart = 0;
    Time64 m_tLastActivity = 0;
};

}  // namespace tickora
