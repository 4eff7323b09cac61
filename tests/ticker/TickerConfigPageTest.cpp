// The Ticker Bar page from the shipped settings: what it shows, the override of the global
// number display, the pickers (a cancelled one changes nothing), slider positions stored as
// they are, clamped values from a damaged file, and the ticker told to redraw on Apply.
#include "ticker/TickerConfigPage.h"

#include "ticker/ColorSwatchButton.h"

#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

using namespace tickora;

namespace {

// Replaces the colour and font dialogs with canned answers, so the page's buttons can be clicked
// without a window opening. An empty answer stands for a cancelled dialog, and both start out
// empty.
class TickerConfigPageTest : public ::testing::Test {
protected:
    TickerConfigPageTest()
    {
        ctx.pSettings = &settings;
        ctx.updateTicker = [this] { ++updates; };
        ctx.pickColor = [this](QWidget*, const QColor& initial) -> std::optional<QColor> {
            shownColor = initial;
            return nextColor;
        };
        ctx.pickFont = [this](QWidget*, const QFont&) { return nextFont; };
    }
    CSettings settings;
    CTickerPageContext ctx;
    int updates = 0;
    // The colour that the last picker call was asked to start from.
    QColor shownColor;
    std::optional<QColor> nextColor;
    std::optional<QFont> nextFont;
};

}  // namespace

TEST_F(TickerConfigPageTest, ShowsTheSettingsAndAppliesThemBack)
{
    CTickerConfigPage page(ctx);
    EXPECT_EQ(page.Title(), "Ticker Bar");
    // Colours are stored with red in the low byte and blue in the high one, so 0xFF0000 is blue
    // and 0x00FFFF is yellow.
    EXPECT_EQ(page.ColorButton(CTickerConfigPage::kAlertBg)->GetColor(), 0xFF0000u);
    EXPECT_EQ(page.ColorButton(CTickerConfigPage::kNew)->GetColor(), 0x00FFFFu);
    EXPECT_EQ(page.SpeedSlider()->value(), 2);
    EXPECT_EQ(page.SmoothnessSlider()->value(), 3);
    EXPECT_FALSE(page.OverrideBox()->isChecked()) << "ticker_format -1 follows the global mode";
    EXPECT_FALSE(page.FractionsRadio()->isEnabled());
    EXPECT_FALSE(page.DecimalsRadio()->isChecked());
    EXPECT_FALSE(page.IsModified());

    // Slider ends are stored as they are.
    page.SpeedSlider()->setValue(1);
    page.SmoothnessSlider()->setValue(9);
    EXPECT_TRUE(page.IsModified());
    // A full copy taken before Apply, so that values the test did not touch can be compared
    // afterwards.
    const CSettings before = settings;
    EXPECT_TRUE(page.OnApply());
    EXPECT_EQ(settings.m_nTickerSpeed, 1);
    EXPECT_EQ(settings.m_nTickerSmoothness, 9);
    EXPECT_EQ(settings.m_nTickerFormat, -1);
    EXPECT_EQ(settings.m_clrTickerBg, before.m_clrTickerBg);
    EXPECT_EQ(settings.m_strTickerFont, before.m_strTickerFont);
    EXPECT_FALSE(page.IsModified());
    EXPECT_EQ(updates, 1) << "the open ticker redraws with the new values";
}

TEST_F(TickerConfigPageTest, OverrideGlobalPicksTheGlobalModeAndUntickingClearsIt)
{
    settings.m_nFractions = 1;  // decimals everywhere
    CTickerConfigPage page(ctx);
    // click() goes through the same signals as a user's click. Ticking the box copies the global
    // mode into the radio buttons, here 1 for decimals.
    page.OverrideBox()->click();
    EXPECT_TRUE(page.DecimalsRadio()->isChecked());
    EXPECT_TRUE(page.FractionsRadio()->isEnabled());
    EXPECT_TRUE(page.IsModified());
    page.FractionsRadio()->click();
    page.OnApply();
    // The override uses the same numbers as the global mode, 0 for fractions and 1 for decimals,
    // with -1 for no override.
    EXPECT_EQ(settings.m_nTickerFormat, 0);

    page.OverrideBox()->click();
    // Radio buttons in an exclusive group normally keep one checked, so clearing both takes a
    // deliberate step in the page.
    EXPECT_FALSE(page.FractionsRadio()->isChecked());
    EXPECT_FALSE(page.DecimalsRadio()->isChecked());
    EXPECT_FALSE(page.DecimalsRadio()->isEnabled());
    page.OnApply();
    EXPECT_EQ(settings.m_nTickerFormat, -1);

    // A stored override opens ticked with its own choice.
    settings.m_nTickerFormat = 0;
    CTickerConfigPage again(ctx);
    EXPECT_TRUE(again.OverrideBox()->isChecked());
    EXPECT_TRUE(again.FractionsRadio()->isChecked());
}

TEST_F(TickerConfigPageTest, PickersChangeOnlyWhatTheUserChose)
{
    CTickerConfigPage page(ctx);
    // Cancelled: nothing changes, nothing is marked.
    nextColor.reset();
    page.ColorButton(CTickerConfigPage::kPlus)->click();
    EXPECT_EQ(shownColor, QColor(0, 255, 0)) << "opens on the button's colour";
    EXPECT_FALSE(page.IsModified());
    page.FontButton()->click();
    EXPECT_FALSE(page.IsModified());

    nextColor = QColor(0x12, 0x34, 0x56);
    page.ColorButton(CTickerConfigPage::kPlus)->click();
    EXPECT_TRUE(page.IsModified());
    QFont f(QStringLiteral("A Face Name Longer Than Thirty-One Characters"));
    f.setPointSize(15);
    f.setWeight(QFont::Bold);
    f.setItalic(true);
    nextFont = f;
    page.FontButton()->click();
    page.OnApply();
    // The bytes are turned round on the way in: red 0x12 goes lowest, green 0x34 in the middle and
    // blue 0x56 highest, giving 0x563412.
    EXPECT_EQ(settings.m_clrTickerPlus, 0x563412u);
    // The name is cut to its first 31 characters, which here ends at the hyphen.
    EXPECT_EQ(settings.m_strTickerFont, "A Face Name Longer Than Thirty-");
    EXPECT_EQ(settings.m_nTickerFontSize, 15);
    EXPECT_EQ(settings.m_nTickerFontWeight, 700);
    EXPECT_TRUE(settings.m_bTickerFontItalic);
}

TEST_F(TickerConfigPageTest, DamagedPaceValuesAreHeldToTheSliders)
{
    // One value lies below the slider range of 1 to 9 and one above it, so both ends are
    // exercised.
    settings.m_nTickerSpeed = 0;
    settings.m_nTickerSmoothness = 5000;
    CTickerConfigPage page(ctx);
    EXPECT_EQ(page.SpeedSlider()->value(), 1);
    EXPECT_EQ(page.SmoothnessSlider()->value(), 9);
    // The test has edited nothing, yet Apply writes the held values back, so the damaged numbers
    // are replaced in the settings.
    page.OnApply();
    EXPECT_EQ(settings.m_nTickerSpeed, 1);
    EXPECT_EQ(settings.m_nTickerSmoothness, 9);
}

TEST_F(TickerConfigPageTest, WithoutATickerNothingIsReadOrWrittenAndButtonsShowTheDesktop)
{
    ctx.bTickerAvailable = false;
    settings.m_nTickerSpeed = 7;
    CTickerConfigPage page(ctx);
    // A slider can still be moved from code when the page has no ticker. Apply must ignore it, so
    // the stored 7 stays and no update is sent.
    page.SpeedSlider()->setValue(1);
    page.OnApply();
    EXPECT_EQ(settings.m_nTickerSpeed, 7);
    EXPECT_EQ(updates, 0);

    CColorSwatchButton* b = page.ColorButton(CTickerConfigPage::kBg);
    EXPECT_FALSE(b->isEnabled());
    // Pure red in this byte order. While the button is disabled it paints the palette's window
    // colour instead, and the red appears after Enable(true).
    b->SetColor(0x0000FF);
    b->resize(40, 20);
    const QImage img = b->grab().toImage();
    const QColor mid = img.pixelColor(img.width() / 2, img.height() / 2);
    EXPECT_EQ(mid, b->palette().color(QPalette::Disabled, QPalette::Window));
    b->Enable(true);
    const QImage on = b->grab().toImage();
    EXPECT_EQ(on.pixelColor(on.width() / 2, on.height() / 2), QColor(255, 0, 0));
    // Sampled halfway down, away from the corners, where the light left edge and the dark right
    // edge are unambiguous.
    EXPECT_EQ(on.pixelColor(0, on.height() / 2), QColor(Qt::white)) << "raised frame";
    EXPECT_EQ(on.pixelColor(on.width() - 1, on.height() / 2), QColor(Qt::black));
}
