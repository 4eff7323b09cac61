// The check-and-drag list moved with real mouse presses, moves and releases.
#include "controls/CheckDragListBox.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace tickora;

namespace {

// Drags rows of a five-item list with mouse events and reads the result back as a string of item
// names. SetUp builds a new list for each test, so no order carries over from one to the next.
// Drag plays a complete press, move and release, while the cancel test sends the events singly to
// look at the state in between.
class CheckDragListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_list = std::make_unique<CCheckDragListBox>();
        for (const char* name : {"A", "B", "C", "D", "E"})
            m_list->AddItem(QString::fromLatin1(name));
        // Only C carries a check and user data, so a move that copied just the text would show up.
        m_list->SetCheck(2, Qt::Checked);  // "C"
        m_list->item(2)->setData(Qt::UserRole, 42);
        m_list->resize(200, 300);
        m_list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_list.get()));
    }

    // The point is in viewport coordinates, which is why the mouse events go to the viewport and
    // not to the list itself.
    QPoint Centre(int row) const { return m_list->visualItemRect(m_list->item(row)).center(); }

    // Presses on row from, drags in two steps to the point to, releases there.
    void Drag(int from, const QPoint& to)
    {
        QWidget* vp = m_list->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, Centre(from));
        // A small first move lets the drag begin near its own row before the pointer jumps to the
        // target.
        QTest::mouseMove(vp, Centre(from) + QPoint(0, 12));
        QTest::mouseMove(vp, to);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
    }

    QString Order() const
    {
        QString s;
        for (int i = 0; i < m_list->count(); ++i)
            s += m_list->item(i)->text();
        return s;
    }

    std::unique_ptr<CCheckDragListBox> m_list;
};

TEST_F(CheckDragListBoxTest, DroppedItemLandsBeforeTheItemItWasDroppedOn)
{
    QSignalSpy moved(m_list.get(), &CCheckDragListBox::itemMoved);
    Drag(2, Centre(0));
    EXPECT_EQ(Order(), QStringLiteral("CABDE")) << "third onto first: to the top";
    EXPECT_EQ(m_list->GetCheck(0), Qt::Checked) << "the check state moves with the item";
    EXPECT_EQ(m_list->item(0)->data(Qt::UserRole).toInt(), 42);
    EXPECT_EQ(m_list->currentRow(), 0) << "the moved item is selected";
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved[0][0].toInt(), 2);
    EXPECT_EQ(moved[0][1].toInt(), 0);
    EXPECT_EQ(m_list->GetInsertMark(), -1);

    // The order is now CABDE, so row 2 is B. C goes in before B, and taking it out of row 0 shifts
    // the rest up, which leaves it at row 1.
    Drag(0, Centre(2));
    EXPECT_EQ(Order(), QStringLiteral("ACBDE")) << "first onto third: second";
    EXPECT_EQ(moved.count(), 2);
}

TEST_F(CheckDragListBoxTest, DropsThatWouldNotMoveOrLandOnADisabledItemChangeNothing)
{
    m_list->Enable(4, false);
    QSignalSpy moved(m_list.get(), &CCheckDragListBox::itemMoved);
    struct Case {
        int from;
        QPoint to;
        const char* why;
    };
    // The points are worked out once, which holds because no case may change the order. Dropping B
    // on C means inserting before C, where B already stands.
    const Case cases[] = {
        {1, Centre(2), "onto the item right below"},
        {1, Centre(1) + QPoint(0, 3), "onto itself"},
        {1, QPoint(20, 290), "below the last item"},
        {1, Centre(4), "onto a disabled item"},
    };
    for (const Case& c : cases) {
        Drag(c.from, c.to);
        EXPECT_EQ(Order(), QStringLiteral("ABCDE")) << c.why;
        EXPECT_EQ(m_list->GetInsertMark(), -1) << c.why;
    }
    EXPECT_EQ(moved.count(), 0);
}

TEST_F(CheckDragListBoxTest, InsertMarkFollowsTheDragAndEscapeCancelsIt)
{
    QWidget* vp = m_list->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, Centre(3));
    QTest::mouseMove(vp, Centre(2));
    EXPECT_TRUE(m_list->IsDragging());
    EXPECT_EQ(m_list->GetInsertMark(), 2);
    QTest::mouseMove(vp, Centre(1));
    EXPECT_EQ(m_list->GetInsertMark(), 1);
    // Escape comes while the button is still down, so the release that follows must find no drag
    // to finish.
    QTest::keyClick(m_list.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_list->IsDragging());
    EXPECT_EQ(m_list->GetInsertMark(), -1);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, Centre(1));
    EXPECT_EQ(Order(), QStringLiteral("ABCDE")) << "a cancelled drag drops nothing";
}

}  // namespace
