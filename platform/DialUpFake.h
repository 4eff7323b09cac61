// A dial-up service for tests: records what it was asked and lets the test set the connection
// states and fire state changes.
#pragma once

#include "platform/DialUp.h"

#include <set>

namespace tickora {

class CDialUpFake final : public IDialUp {
public:
    bool available = true;
    int dialResult = DIALERR_NONE;
    std::set<std::string> active;     // entries with a connection in any state
    std::set<std::string> connected;  // entries whose connection is up
    std::vector<std::string> entries;
    struct DialCall {
        std::string entry, user, password;
    };
    std::vector<DialCall> dials;
    int hangUps = 0;
    int polls = 0;
    bool holding = false;

    bool IsAvailable() const override { return available; }
    int Dial(const std::string& entry, const std::string& user,
             const std::string& password) override
    {
        dials.push_back({entry, user, password});
        if (dialResult == DIALERR_NONE) {
            holding = true;
            active.insert(entry);
        }
        return dialResult;
    }
    int HangUp() override
    {
        ++hangUps;
        if (holding && !dials.empty()) {
            active.erase(dials.back().entry);
            connected.erase(dials.back().entry);
        }
        holding = false;
        return DIALERR_NONE;
    }
    bool HoldsConnection() const override { return holding; }
    void Poll() override { ++polls; }
    bool IsActive(const std::string& entry) const override { return active.count(entry) > 0; }
    bool IsConnected(const std::string& entry) const override { return connected.count(entry) > 0; }
    std::vector<std::string> Entries() const override { return entries; }
    std::string ErrorText(int error) const override
    {
        return "fake error " + std::to_string(error);
    }

    // The service reports a state change, as NetworkManager would.
    void Fire(int state, int error = 0) { NotifyState(state, error); }
};

}  // namespace tickora
