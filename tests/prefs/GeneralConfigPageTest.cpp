// The General page: which changes redraw the lists, the precision bound, the enabling rules and
// the tray box on a desktop without a tray.
#include "prefs/GeneralConfigPage.h"

#include "prefs/NumberSpin.h"
#include "tests/prefs/PrefsTestFrame.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace prefstest;

namespace {

// Sends real key presses to the spin's edit field, so its per-key checks run as they do for a
// user. Selecting all first makes "6" replace a shown 4 rather than give 46 or 64.
void TypeInto(CNumberSpin* spin, const QString& text)
{
    spin->Edit()->selectAll();
    QTest::keyClicks(spin->Edit(), text);
}

// Each case starts from a fresh frame and compares the whole settings object with the defaults
// plus the expected change, so a field altered by accident fails the case too.
TEST(GeneralConfigPage, ChangesAppliedOrCancelled)
{
    enum class Action {
        Ok,
        Apply,
        Cancel
    };
    // The expectation is a function run on default settings, so a case names only the fields that
    // differ; cancel names none.
    struct Case {
        const char* why;
        std::function<void(CGeneralConfigPage&)> change;
        Action action;
        std::function<void(CSettings&)> expect;  // applied to the defaults
        int redraws;
    };
    // Redraws are counted per commit and not per control: the fourth case clicks three boxes and
    // expects a count of 1, while the confirmation alone expects 0.
    const Case cases[] = {
        {"a confirmation alone does not redraw",
         [](CGeneralConfigPage& p) { p.m_confirmDelete->click(); }, Action::Ok,
         [](CSettings& s) { s.m_bConfirmSymDelete = false; }, 0},
        {"separating thousands redraws", [](CGeneralConfigPage& p) { p.m_thousands->click(); },
         Action::Apply, [](CSettings& s) { s.m_bThousands = false; }, 1},
        {"a new precision redraws", [](CGeneralConfigPage& p) { TypeInto(p.m_precision, "6"); },
         Action::Ok, [](CSettings& s) { s.m_nPrecision = 6; }, 1},
        {"fractions, upper case and saving on exit",
         [](CGeneralConfigPage& p) {
             p.m_fractions->click();
             p.m_upperCase->click();
             p.m_autoSave->click();
         },
         Action::Ok,
         [](CSettings& s) {
             s.m_nFractions = 0;
             s.m_bForceUpper = false;
             s.m_bSaveOnExit = true;
         },
         1},
        {"cancel leaves everything",
         [](CGeneralConfigPage& p) {
             p.m_thousands->click();
             p.m_confirmRename->click();
         },
         Action::Cancel, [](CSettings&) {}, 0},
    };
    for (const Case& c : cases) {
        TestFrame frame;
        // Declared after the frame because the sheet works on it by reference and has to be
        // destroyed first.
        OpenSheet s(frame);
        c.change(*s.sheet.m_general);
        if (c.action == Action::Ok)
            s.Ok();
        else if (c.action == Action::Apply)
            EXPECT_TRUE(s.Apply()) << c.why;
        else
            s.Cancel();
        CSettings expected;
        c.expect(expected);
        EXPECT_EQ(frame.settings, expected) << c.why;
        EXPECT_EQ(frame.redraws, c.redraws) << c.why;
        // OK and Apply each report the tray state once, even though no case touches the tray box.
        // The cancelled case is left out of this check.
        if (c.action != Action::Cancel) {
            EXPECT_EQ(frame.trayShown, std::vector<bool>{true}) << c.why;
        }
    }
}

// The bound is enforced while typing, before any OK: the single key "7" brings the message and the
// value falls back to the default 4, which OK then stores.
TEST(GeneralConfigPage, PrecisionAboveTheBoundIsRefusedAtOnce)
{
    TestFrame frame;
    OpenSheet s(frame);
    CGeneralConfigPage& p = *s.sheet.m_general;
    EXPECT_EQ(p.m_precision->OfferedMax(), 6);
    TypeInto(p.m_precision, "7");
    EXPECT_EQ(frame.messages,
              std::vector<std::string>{"Precision must be between 0 and 6 digits."});
    EXPECT_EQ(p.m_precision->value(), 4) << "the last good value comes back";
    s.Ok();
    EXPECT_EQ(frame.settings.m_nPrecision, 4);

    // The arrows stop at the bound too.
    TestFrame frame2;
    OpenSheet s2(frame2);
    // Starting at 4, five steps would lead to 9; the value has to stop at 6 after the second.
    for (int i = 0; i < 5; ++i)
        s2.sheet.m_general->m_precision->stepUp();
    EXPECT_EQ(s2.sheet.m_general->m_precision->value(), 6);
}

// The precision only matters for decimals, so choosing fractions disables it and choosing decimals
// enables it again.
TEST(GeneralConfigPage, PrecisionFollowsTheDisplayModeAndTheTrayBoxTheDesktop)
{
    TestFrame frame;
    // Set before the sheet is built, so that the page already finds no tray when it fills its
    // boxes.
    frame.tray = false;
    frame.settings.m_bSysTray = false;
    OpenSheet s(frame);
    CGeneralConfigPage& p = *s.sheet.m_general;
    EXPECT_TRUE(p.m_precision->isEnabled());
    p.m_fractions->click();
    EXPECT_FALSE(p.m_precision->isEnabled());
    p.m_decimals->click();
    EXPECT_TRUE(p.m_precision->isEnabled());
    EXPECT_FALSE(p.m_trayIcon->isEnabled());
    EXPECT_FALSE(p.m_trayIcon->isChecked());
    s.Ok();
    EXPECT_FALSE(frame.settings.m_bSysTray);
    // With a tray, every committed change in the table test above reports one state; without one,
    // OK must not call ShowTrayIcon at all.
    EXPECT_TRUE(frame.trayShown.empty()) << "no tray, no icon";
}

}  // namespace
