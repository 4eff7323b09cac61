// Dial-up networking as the program needs it: dial a named connection, hang up the one it
// dialled, ask whether a connection is up, and hear about state changes. State codes and the
// connected/disconnected values follow the dial-up service the program was designed for, so
// the state texts keep their numbers.
//
// Implementations: NetworkManager through nmcli (NetworkManagerDialUp.h), a null one when no
// NetworkManager is present (the program then behaves as without a dial-up service), and a
// fake for tests (DialUpFake.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tickora {

enum : int {
    DIALSTATE_CONNECTED = 0x2000,
    DIALSTATE_DISCONNECTED = 0x2001,
};

// Error codes of our own; a dial-up service error keeps its own number above these.
enum : int {
    DIALERR_NONE = 0,
    DIALERR_UNAVAILABLE = 1,  // no dial-up service on this machine
    DIALERR_BAD_INPUT = 2,    // an entry or password that cannot be passed on safely
    DIALERR_FAILED = 3,       // the service refused; ErrorText says why
    DIALERR_BUSY = 4,         // a dial is already under way
};

// One entry as the Dial-Up page lists it: the name dialled and the id the system's connection
// editor opens it by (empty when there is none).
struct DialUpEntry {
    std::string strName;
    std::string strId;
    bool operator==(const DialUpEntry&) const = default;
};

class IDialUp {
public:
    virtual ~IDialUp() = default;

    // The service exists (as far as is known; it may turn out absent at the first poll).
    virtual bool IsAvailable() const = 0;

    // Starts dialling; DIALERR_NONE when the dial started. The outcome arrives through the
    // state callback (DIALSTATE_CONNECTED, or DIALSTATE_DISCONNECTED with an error).
    virtual int Dial(const std::string& entry, const std::string& user,
                     const std::string& password) = 0;
    // Hangs up the connection this program dialled (and stops a dial under way).
    virtual int HangUp() = 0;
    // True while a connection dialled by this program is held or being dialled.
    virtual bool HoldsConnection() const = 0;

    // Refreshes the known connection states in the background; cheap to call every tick
    // (an implementation runs at most one query at a time).
    virtual void Poll() = 0;
    // From the last poll: a connection of that entry exists in any state / is connected.
    virtual bool IsActive(const std::string& entry) const = 0;
    virtual bool IsConnected(const std::string& entry) const = 0;

    // The entries that can be dialled, from the last poll.
    virtual std::vector<std::string> Entries() const = 0;
    virtual std::string ErrorText(int error) const = 0;

    // Lists the entries afresh, in the service's order: done(error, entries) runs later on the
    // GUI thread (or at once); DIALERR_UNAVAILABLE when there is no service after all.
    using ListCallback = std::function<void(int error, std::vector<DialUpEntry> entries)>;
    virtual void ListEntries(ListCallback done)
    {
        std::vector<DialUpEntry> list;
        for (const std::string& name : Entries())
            list.push_back({name, {}});
        done(IsAvailable() ? DIALERR_NONE : DIALERR_UNAVAILABLE, std::move(list));
    }

    // The system's own editor of connections, when one is installed: opens an entry by its id,
    // or the creation of a new one; finished runs when the editor has closed. False when it
    // could not be started (or the id cannot be passed on safely).
    virtual bool CanEditEntries() const { return false; }
    virtual bool EditEntry(const std::string& id, std::function<void()> finished) { return false; }
    virtual bool CreateEntry(std::function<void()> finished) { return false; }

    // State changes of a dial: (state, error).
    std::function<void(int state, int error)> onStateChange;

protected:
    void NotifyState(int state, int error)
    {
        if (onStateChange)
            onStateChange(state, error);
    }
};

// No dial-up service: nothing can be dialled and nothing is ever connected.
class CNullDialUp final : public IDialUp {
public:
    bool IsAvailable() const override { return false; }
    int Dial(const std::string&, const std::string&, const std::string&) override
    {
        return DIALERR_UNAVAILABLE;
    }
    int HangUp() override { return DIALERR_NONE; }
    bool HoldsConnection() const override { return false; }
    void Poll() override {}
    bool IsActive(const std::string&) const override { return false; }
    bool IsConnected(const std::string&) const override { return false; }
    std::vector<std::string> Entries() const override { return {}; }
    std::string ErrorText(int) const override { return "Dial-up networking is not available"; }
};

// NetworkManager when its command-line client is installed, else the null service.
std::unique_ptr<IDialUp> CreateDialUp();

}  // namespace tickora
