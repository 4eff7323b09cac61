// Title tips over a dialog's report list: shown only over cells whose text the list cuts,
// exactly over the cell's text, gone when the mouse leaves the cell, after a key or a click,
// not again within the double-click time after a click, and a click on a tip reaches the row
// below it.
#include "controls/TitleTipListCtrl.h"

#include "tests/support/TestWait.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace tickora;

namespace {

// Sends mouse and key events to a list of five rows and two columns and looks at the resulting tip
// through Tip(). Row 2 of column 1 holds the one text meant to be too long for its 80 pixels, so
// the tests expect a tip there and nowhere else. Cell gives the middle of a cell, and Move sends a
// mouse move to that point, which makes the list show or hide the tip. Clicks hold tips back for a
// while, so the order of clicks, waits and moves counts.
struct TipList : ::testing::Test {
    void SetUp() override
    {
        list.setColumnCount(2);
        list.setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Shares")});
        for (int r = 0; r < 5; ++r) {
            auto* item = new QTreeWidgetItem(&list);
            item->setText(0, QStringLiteral("row%1").arg(r));
            item->setText(1, r == 2 ? QStringLiteral("a rather long text for its column %1").arg(r)
                                    : QStringLiteral("%1").arg(r));
        }
        list.header()->resizeSection(0, 120);
        list.header()->resizeSection(1, 80);
        list.resize(260, 200);
        list.show();
        list.activateWindow();
        list.setFocus();
        WaitUntil([&] { return list.isActiveWindow(); }, 2000);
        // No double-click wait left over from another test.
        Pump(QApplication::doubleClickInterval() + 20);
    }

    QPoint Cell(int row, int col) const
    {
        // visualRect answers in viewport coordinates, the same ones Move and the click tests send
        // their events in.
        return list.visualRect(list.model()->index(row, col)).center();
    }
    void Move(const QPoint& pt, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // No button is held, so the list sees plain hovering and not a drag.
        QMouseEvent move(QEvent::MouseMove, pt, list.viewport()->mapToGlobal(pt), Qt::NoButton,
                         Qt::NoButton, mods);
        QApplication::sendEvent(list.viewport(), &move);
    }
    const CTitleTip& Tip() const { return list.TitleTip(); }

    CTitleTipListCtrl list;
};

TEST_F(TipList, OnlyCellsThatAreCutGetATip)
{
    struct Case {
        int row, col;
        Qt::KeyboardModifiers mods;
        bool shown;
        const char* why;
    };
    // The order counts: the same cell is tried with Shift first and must still show its tip once
    // Shift is up, and the shown tip comes last so that the move after the loop has one to take
    // away.
    const Case cases[] = {
        {1, 1, Qt::NoModifier, false, "a number that fits its column"},
        {2, 0, Qt::NoModifier, false, "a short text in a wide column"},
        {2, 1, Qt::ShiftModifier, false, "not while a modifier is held"},
        {2, 1, Qt::NoModifier, true, "the cut text"},
    };
    for (const Case& c : cases) {
        Move(Cell(c.row, c.col), c.mods);
        EXPECT_EQ(Tip().IsShown(), c.shown) << c.why;
        if (c.shown) {
            EXPECT_EQ(Tip().Text(), list.topLevelItem(2)->text(1));
        }
    }
    Move(Cell(3, 1));
    EXPECT_FALSE(Tip().IsShown()) << "moving to another cell takes the tip away";
}

TEST_F(TipList, TheTipSitsOverTheCellAndLeavesWithTheMouse)
{
    Move(Cell(2, 1));
    ASSERT_TRUE(Tip().IsShown());
    const QRect cell = list.visualRect(list.model()->index(2, 1));
    // The tip's geometry is compared in screen coordinates, so the cell's rectangle is moved there
    // from the viewport first.
    const QRect onScreen(list.viewport()->mapToGlobal(cell.topLeft()), cell.size());
    EXPECT_EQ(Tip().geometry().top(), onScreen.top());
    EXPECT_EQ(Tip().geometry().height(), cell.height());
    EXPECT_GT(Tip().geometry().left(), onScreen.left()) << "starting where the text starts";
    EXPECT_LT(Tip().geometry().left(), onScreen.left() + 8);
    EXPECT_GT(Tip().geometry().right(), onScreen.right()) << "and as wide as the whole text";

    list.SetTitleTips(false);
    EXPECT_FALSE(Tip().IsShown()) << "switching tips off hides the shown one";
    // This is the same move that showed the tip above, so only the switch can be what keeps it
    // away.
    Move(Cell(2, 1));
    EXPECT_FALSE(Tip().IsShown());
}

TEST_F(TipList, AClickOnTheTipSelectsTheRowBelowAndTheTipWaitsBeforeShowingAgain)
{
    Move(Cell(2, 1));
    ASSERT_TRUE(Tip().IsShown());
    // Tip() gives a const reference, but sendEvent needs a pointer it may change.
    auto* tip = const_cast<CTitleTip*>(&Tip());
    const QPoint global = list.viewport()->mapToGlobal(Cell(2, 1));
    // One screen point is written in two ways: local is where the tip is hit, global is what leads
    // to the row underneath.
    const QPoint local = tip->mapFromGlobal(global);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The click goes to the tip and not to the list, as it would for a user, because the tip
    // covers the cell.
    QApplication::sendEvent(tip, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // sendEvent also delivers to a hidden widget, so the release arrives even when the press has
    // already hidden the tip.
    QApplication::sendEvent(tip, &release);
    EXPECT_FALSE(Tip().IsShown()) << "a click hides the tip";
    ASSERT_NE(list.currentItem(), nullptr);
    EXPECT_EQ(list.indexOfTopLevelItem(list.currentItem()), 2) << "the click reached the list";
    EXPECT_TRUE(list.currentItem()->isSelected());

    Move(Cell(2, 1));
    EXPECT_FALSE(Tip().IsShown()) << "within the double-click time nothing shows";
    // The extra 20 milliseconds put the next move clearly past the end of the interval.
    Pump(QApplication::doubleClickInterval() + 20);
    Move(Cell(2, 1));
    EXPECT_TRUE(Tip().IsShown()) << "after it the tip is back";

    QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // Keys go to the list, which has the focus, while mouse events go to its viewport.
    QApplication::sendEvent(&list, &key);
    EXPECT_FALSE(Tip().IsShown()) << "a key hides it";
}

TEST_F(TipList, AClickRightOfTheColumnsSelectsTheRow)
{
    // The header's length is the summed width of its columns, so this x lies 10 pixels past the
    // last one, while y is still in the middle of row 3.
    const QPoint pt(list.header()->length() + 10, Cell(3, 0).y());
    QMouseEvent press(QEvent::MouseButtonPress, pt, list.viewport()->mapToGlobal(pt),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &press);
    ASSERT_NE(list.currentItem(), nullptr);
    EXPECT_EQ(list.indexOfTopLevelItem(list.currentItem()), 3);
    EXPECT_TRUE(list.currentItem()->isSelected());
}

}  // namespace
