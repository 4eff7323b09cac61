// When a new or cleared price alert runs the alert action, stops a flash, or is not counted.
#include "shell/AlertState.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tickora;

namespace {

// Feeds raised and cleared alerts to CAlertState and checks which of them run the action, which
// stop a flash and how many alerts remain counted. RunEvents plays a table of Event rows against
// one state, so each row builds on those before it. The other tests call Notify, Tick and Reset
// directly to cover repetition and forgetting.
struct Event {
    bool raised;
    int type;  // "alert_type" at the time of the event
    bool fire;
    bool stop;
    int count;
};

// Every call starts from a fresh state, so tables cannot influence each other. The row index in
// the message tells which step of a sequence failed.
void RunEvents(const std::vector<Event>& events, const char* why)
{
    CAlertState st;
    int i = 0;
    for (const auto& e : events) {
        const auto c = st.Notify(e.raised, {e.type, 0, 60});
        EXPECT_EQ(c.fire, e.fire) << why << ", event " << i;
        EXPECT_EQ(c.stopFlashing, e.stop) << why << ", event " << i;
        EXPECT_EQ(st.Count(), e.count) << why << ", event " << i;
        ++i;
    }
}

}  // namespace

TEST(AlertStateTest, NotifyTable)
{
    // The count runs 1, 2, 1, 0, and only the clear that reaches 0 reports stopFlashing.
    RunEvents({{true, ALERT_FLASH, true, false, 1},
               {true, ALERT_FLASH, true, false, 2},
               {false, ALERT_FLASH, false, false, 1},
               {false, ALERT_FLASH, false, true, 0}},
              "flash: every new alert flashes; the last clear stops the blinking");
    RunEvents({{true, ALERT_BEEP, true, false, 1}, {true, ALERT_BEEP, false, false, 2}},
              "beep: only the first symbol in alert beeps");
    RunEvents({{true, ALERT_TOTOP, true, false, 1}, {true, ALERT_TOTOP, true, false, 2}},
              "to top: every new alert brings the window back");
    // The first raise leaves the count at 0, so the clear has nothing to take away. The last row
    // would show 0 instead of 1 had the count gone negative.
    RunEvents({{true, ALERT_NONE, false, false, 0},
               {false, ALERT_FLASH, false, false, 0},
               {true, ALERT_FLASH, true, false, 1}},
              "raised while off: not counted, a later clear never goes below 0");
    RunEvents({{true, ALERT_WAVE, true, false, 1},
               {false, ALERT_WAVE, false, false, 0},
               {true, ALERT_WAVE, true, false, 1}},
              "wave: the first alert after all were cleared plays again");
}

TEST(AlertStateTest, ActionResetsTheRepeatCounter)
{
    CAlertState st;
    const AlertSettings beep{ALERT_BEEP, 1, 3};
    st.Notify(true, beep);
    // With 3 as the last setting, two ticks pass quietly and the third repeats the action, which
    // puts the counter back to 0.
    EXPECT_FALSE(st.Tick(beep));
    EXPECT_FALSE(st.Tick(beep));
    EXPECT_TRUE(st.Tick(beep));
    EXPECT_EQ(st.TicksSinceAction(), 0);
    st.Notify(false, beep);
    // Ten ticks span more than three such intervals, so a repetition still running would show.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(st.Tick(beep)) << "no repetition once nothing is in alert";
}

TEST(AlertStateTest, ResetForgetsAllAlerts)
{
    CAlertState st;
    const AlertSettings flash{ALERT_FLASH, 0, 60};
    st.Notify(true, flash);
    st.Notify(true, flash);
    EXPECT_TRUE(st.Reset(flash));
    EXPECT_EQ(st.Count(), 0);
    EXPECT_FALSE(st.Tick(flash));
    // The first Reset returned true because a flash was on; this one finds none left.
    EXPECT_FALSE(st.Reset(flash)) << "nothing flashing any more";
}
