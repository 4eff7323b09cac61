// Pictures for the documentation, made under a real X server:
//   TICKORA_SCREENSHOT=docs/month-calendar.png QT_QPA_PLATFORM=xcb xvfb-run -a
//   -s "-screen 0 640x480x24" build/tests/controls_tests --gtest_also_run_disabled_tests
//   --gtest_filter='CalendarPicture.*'
#include "controls/DateEdit.h"
#include "controls/MonthCalendarWnd.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace tickora;

namespace {

// Opens the calendar below a small form and saves the part of the screen that covers both as a
// picture. It skips itself unless the output path is set and the platform is xcb.
TEST(CalendarPicture, DISABLED_Screenshot)
{
    const QByteArray out = qgetenv("TICKORA_SCREENSHOT");
    if (out.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "set TICKORA_SCREENSHOT and run under xvfb-run";
    QWidget window;
    window.setWindowTitle(QStringLiteral("Purchase"));
    auto* form = new QFormLayout(&window);
    auto* edit = new CDateEdit(&window);
    edit->SetDate(1996, 3, 10);
    form->addRow(QStringLiteral("Purchase &Date:"), edit);
    form->addRow(new QLabel(QStringLiteral(" ")));
    window.setGeometry(40, 40, 260, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    edit->setFocus();
    edit->OpenCalendar();
    // The wait runs the event loop, giving the calendar time to appear and be painted before the
    // screen is read.
    QTest::qWait(400);
    CMonthCalendarWnd* cal = edit->GetCalendar();
    ASSERT_NE(cal, nullptr);
    // The calendar is placed in screen coordinates like the window frame, so the two rectangles
    // can be joined; ten pixels of surroundings are added on each side.
    const QRect area = window.frameGeometry().united(cal->geometry()).adjusted(-10, -10, 10, 10);
    // Window id 0 grabs from the whole screen; grabbing the form's own window would leave the
    // calendar out.
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(),
                                                                      area.width(), area.height());
    EXPECT_TRUE(shot.save(QString::fromLocal8Bit(out)));
}

}  // namespace
