// Network session and dial-up steps.
#include "quotes/net/NetworkSession.h"

#include "model/Settings.h"
#include "quotes/UpdateStrings.h"

#include <algorithm>

namespace tickora {

namespace {
// The dial-up service's "hardware failure in port or attached device": the timer redials.
constexpr int kErrorHardwareFailure = 692;
}  // namespace

// The four references are kept, not copied, so their objects must outlive the session.
CNetworkSession::CNetworkSession(CUpdateScheduler& scheduler, CSettings& settings, IDialUp& dialup,
                                 const IClock& clock)
    : m_scheduler(scheduler), m_settings(settings), m_dialup(dialup), m_clock(clock)
{
    m_dialup.onStateChange = [this](int state, int error) { OnRasDialEvent(state, error); };
}

CNetworkSession::~CNetworkSession()
{
    // The handler captures this; a dial-up object that lives longer would otherwise call into a
    // destroyed session.
    m_dialup.onStateChange = nullptr;
}

bool CNetworkSession::IsDialUpEnabled() const
{
    return m_dialUpOverride.value_or(m_settings.m_bRasEnabled);
}

bool CNetworkSession::IsNetworkUp() const
{
    return m_bSocketsStarted && (!UsesDialUp() || IsDialupConnected());
}

bool CNetworkSession::IsDialupActive() const
{
    return m_dialup.IsAvailable() && m_dialup.IsActive(m_settings.m_strRasConnection);
}

bool CNetworkSession::IsDialupConnected() const
{
    return m_dialup.IsAvailable() && m_dialup.IsConnected(m_settings.m_strRasConnection);
}

int CNetworkSession::DialTimeoutMinutes() const
{
    // A setting of 0 or 1 still allows two minutes for dialling. The idle hang-up in OnTick uses
    // the same setting without this floor.
    return std::max(m_settings.m_nRasCloseTimeout, 2);
}

// Nothing connects here: the pending flag makes a later OnTick call EnsureNetwork once the old
// session is down.
void CNetworkSession::ReconnectNetwork()
{
    CloseNetwork();
    m_bConnectPending = true;
}

bool CNetworkSession::StartWinsock()
{
    if (m_bSocketsStarted)
        return true;
    m_bSocketsStarted = true;
    if (m_notify) {
        // Moved out before the call, so a callback that registers a successor does not have it
        // erased afterwards.
        auto notify = std::move(m_notify);  // one notification per registration
        m_notify = nullptr;
        notify();
    }
    return true;
}

void CNetworkSession::StopWinsock()
{
    m_bSocketsStarted = false;
}

void CNetworkSession::CloseNetwork()
{
    if (m_bSocketsStarted)
        StopWinsock();
    if (m_bDialledByUs)
        HangUpConnection();
}

// True only when the session was already started on entry; the call that starts it still returns
// false.
bool CNetworkSession::EnsureNetwork()
{
    if (m_bSocketsStarted)
        return true;
    if (m_scheduler.IsPrompting()) {
        m_bConnectPending = true;  // a prompt's nested loop neither dials nor starts: after it
        return false;
    }
    const Time64 now = m_clock.Now();
    if (!UsesDialUp() || IsDialupConnected()) {
        StartWinsock();  // the queue starts requests on the next tick
    } else if (m_tDialStart != 0 || IsDialupActive()) {
        // A dial under way (ours, or another program's): give ours up when it takes too long.
        if (m_tDialStart != 0 && (now - m_tDialStart) / 60 >= DialTimeoutMinutes()) {
            // The division drops part minutes: with a limit of 2, 119 seconds count as 1 and 120
            // end the dial. Cleared here because CloseNetwork resets the start time only for a
            // dial marked as ours.
            m_tDialStart = 0;
            ReconnectNetwork();
        }
    } else if (DialConnection() == 0) {
        m_bDialledByUs = true;
        m_tDialStart = now;
    }
    return false;
}

int CNetworkSession::DialConnection()
{
    if (m_bDialledByUs)
        HangUpConnection();
    std::string user = m_settings.m_strRasUserName;
    // Local copies: what the user types into the prompt serves this dial and is not written back
    // to the settings here.
    std::string password = m_settings.m_strRasPassword;
    if (user.empty() || password.empty()) {
        bool ok = false;
        if (m_dialPrompt && !m_scheduler.IsPrompting()) {
            CUpdateScheduler::PromptScope scope(m_scheduler);
            ok = m_dialPrompt(user, password);
        }
        if (!ok) {
            // Refused credentials also discard the waiting requests. The non-zero result keeps
            // EnsureNetwork from recording a dial that never began.
            DropAllRequests();
            return 5;
        }
    }
    const int result = m_dialup.Dial(m_settings.m_strRasConnection, user, password);
    if (result != DIALERR_NONE)
        m_scheduler.SetStatusText(m_dialup.ErrorText(result));
    return result;
}

int CNetworkSession::HangUpConnection()
{
    int result = 0;
    if (m_dialup.HoldsConnection())
        result = m_dialup.HangUp();
    // Cleared even when HangUp reports an error, so the session no longer counts the connection as
    // its own.
    m_bDialledByUs = false;
    m_tDialStart = 0;
    return result;
}

unsigned CNetworkSession::GetRasStateTextId(int nState)
{
    // Each range maps to consecutive text ids: state 20 gives 825 + 1 = 826, and 0x1003 gives 818
    // + 3 = 821. State 18 lies between the first two ranges and falls through to the later tests.
    if (nState >= 0 && nState <= 17)
        return IDS_RAS_STATE_FIRST + static_cast<unsigned>(nState);
    if (nState >= 19 && nState <= 21)
        return 825 + static_cast<unsigned>(nState - 19);
    if (nState >= 0x1000 && nState <= 0x1003)
        return 818 + static_cast<unsigned>(nState - 0x1000);
    if (nState == DIALSTATE_CONNECTED)
        return 823;
    if (nState == DIALSTATE_DISCONNECTED)
        return 822;
    return 824;
}

void CNetworkSession::DropAllRequests()
{
    m_scheduler.CloseAllClients();
    m_scheduler.EmptyQueue();
}

void CNetworkSession::OnRasDialEvent(int nState, int nError)
{
    m_scheduler.SetStatusText(UpdateString(GetRasStateTextId(nState)));
    if (nState == DIALSTATE_CONNECTED && nError == 0) {
        // Starts the idle count at the connection; an older time could make OnTick hang up at
        // once.
        m_tLastActivity = m_clock.Now();
        // Runs while the start time is still set, so if the service does not yet report the
        // connection, EnsureNetwork sees a dial under way instead of dialling again.
        EnsureNetwork();
        m_tDialStart = 0;
        return;
    }
    if (nState == DIALSTATE_DISCONNECTED || nError != 0) {
        DropAllRequests();
        CloseNetwork();
        if (nError != 0) {
            const std::string text = m_dialup.ErrorText(nError);
            if (!text.empty())
                m_scheduler.SetStatusText(text);
            // Must follow CloseNetwork, which may zero the start time. With no dial of ours left,
            // the running time-out serves as the redial delay: OnTick later calls
            // ReconnectNetwork, and the tick after that can dial.
            if (nError == kErrorHardwareFailure)
                m_tDialStart = m_clock.Now();
        }
    }
}

void CNetworkSession::OnTick(bool bUpdatesOn, bool bStopped)
{
    if (m_scheduler.IsPrompting())
        return;
    const Time64 now = m_clock.Now();
    if (IsDialUpEnabled())
        m_dialup.Poll();  // also finds a service that was absent
    if (!m_bSocketsStarted && m_bConnectPending) {
        // Cleared first because EnsureNetwork may set it again, through ReconnectNetwork when a
        // dial times out.
        m_bConnectPending = false;
        EnsureNetwork();
        return;
    }
    if (m_tDialStart != 0 && (now - m_tDialStart) / 60 >= DialTimeoutMinutes()) {
        m_tDialStart = 0;
        ReconnectNetwork();
        return;
    }
    // Dispatching goes on with updates off or stopped; only the queueing of due symbols depends on
    // them.
    m_scheduler.DispatchNextUpdate();
    if (bUpdatesOn && !bStopped)
        m_scheduler.QueueDueSymbols();
    // Only a connection we dialled is closed for idleness. A setting of 5 closes it 300 seconds
    // after the last activity, and 0 on the first tick that gets here. No reconnect is left
    // pending.
    if (m_bSocketsStarted && UsesDialUp() && m_bDialledByUs && m_settings.m_bRasClose &&
        (now - m_tLastActivity) / 60 >= m_settings.m_nRasCloseTimeout) {
        m_scheduler.SetStatusText(UpdateString(IDS_RAS_INACTIVITY_CLOSE));
        DropAllRequests();
        CloseNetwork();
    }
}

void CNetworkSession::Shutdown()
{
    DropAllRequests();
    CloseNetwork();
}

}  // namespace tickora
