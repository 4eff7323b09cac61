// The count of symbols in the price-alert state and the decision when the alert action runs:
// at once for a new alert, and again by the one-second tick while alerts stay raised.
// Plain C++ so the rules are tested without windows; the main frame performs the actions.
#pragma once

namespace tickora {

// "alert_type" values.
enum AlertType : int {
    ALERT_NONE = 0,
    ALERT_FLASH = 1,
    ALERT_TOTOP = 2,
    ALERT_BEEP = 3,
    ALERT_WAVE = 4,
};

struct AlertSettings {
    int type = ALERT_NONE;  // "alert_type"
    int frequency = 0;      // "alert_frequency": 0 once, 1 repeat (beep and wave)
    int frequencySec = 60;  // "alert_frequency_sec"
};

class CAlertState {
public:
    struct Change {
        bool fire = false;  // run the alert action now
        bool stopFlashing =
            false;  // the last alert went away while flashing: restore window and tray
    };

    // A symbol entered (raised) or left the alert state.
    Change Notify(bool raised, const AlertSettings& s);

    // One scheduler tick; true when the action repeats now.
    bool Tick(const AlertSettings& s);

    // Forgets every counted alert, e.g. when the document that held them goes away; returns
    // whether a flash was running and must be stopped.
    bool Reset(const AlertSettings& s);

    int Count() const { return m_count; }
    int TicksSinceAction() const { return m_ticks; }

private:
    int m_count = 0;
    int m_ticks = 0;
};

}  // namespace tickora
