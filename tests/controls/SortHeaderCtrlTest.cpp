// The sort header: the triangle moves between columns and points the right way, a caption
// dragged more than 5 pixels reports where it was dropped (nothing for a drop on itself or
// just right of it), a drag is no click, and a plain click still is one.
#include "controls/SortHeaderCtrl.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <optional>
#include <utility>

using namespace tickora;

namespace {

struct HeaderFixture : ::testing::Test {
    void SetUp() override
    {
        model.setColumnCount(4);
        header.setModel(&model);
        for (int i = 0; i < 4; ++i)
            header.resizeSection(i, 60);
        header.resize(300, 24);
        header.SetDragCallback([this](int from, int to) { moved = std::make_pair(from, to); });
        header.show();
        QApplication::processEvents();
    }
    void Mouse(QEvent::Type type, int x, Qt::MouseButtons buttons)
    {
        const QPoint pt(x, 10);
        QMouseEvent e(type, pt, header.mapToGlobal(pt),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(header.viewport(), &e);
    }
    // Press at one x, move through the others, release at the last.
    void Drag(std::initializer_list<int> xs)
    {
        const int* p = xs.begin();
        Mouse(QEvent::MouseButtonPress, *p, Qt::LeftButton);
        int last = *p;
        for (++p; p != xs.end(); ++p) {
            Mouse(QEvent::MouseMove, *p, Qt::LeftButton);
            last = *p;
        }
        Mouse(QEvent::MouseButtonRelease, last, Qt::NoButton);
    }

    QStandardItemModel model;
    CSortHeaderCtrl header;
    std::optional<std::pair<int, int>> moved;
};

TEST_F(HeaderFixture, DropPositionsAndTheMovesTheyReport)
{
    struct Case {
        std::initializer_list<int> xs;
        std::optional<std::pair<int, int>> move;
        const char* why;
    };
    // Captions at 0, 60, 120, 180; 240 wide in all.
    const Case cases[] = {
        {{90, 93, 95}, std::nullopt, "5 pixels or less is no drag"},
        {{150, 20}, std::make_pair(2, 0), "third caption onto the first"},
        {{30, 150}, std::make_pair(0, 2), "first caption in front of the third"},
        {{30, 200, 290}, std::make_pair(0, 4), "beyond the last caption: the column count"},
        {{90, 100}, std::nullopt, "dropped on itself"},
        {{90, 150}, std::nullopt, "dropped just right of itself: no move"},
        {{90, -20}, std::make_pair(1, 0), "left of the header: position 0"},
    };
    for (const Case& c : cases) {
        moved.reset();
        int clicks = 0;
        auto conn = QObject::connect(&header, &QHeaderView::sectionClicked, [&] { ++clicks; });
        Drag(c.xs);
        QObject::disconnect(conn);
        EXPECT_EQ(moved, c.move) << c.why;
        EXPECT_FALSE(header.IsDragging());
        EXPECT_TRUE(header.MarkerRect().isEmpty()) << "no marker stays after the drop";
        if (c.move) {
            EXPECT_EQ(clicks, 0) << c.why << ": a drag is no click";
        }
    }
    int clicks = 0;
    QObject::connect(&header, &QHeaderView::sectionClicked, [&] { ++clicks; });
    Drag({130});
    EXPECT_EQ(clicks, 1) << "a press and release in place is a click";
}

TEST_F(HeaderFixture, TheMarkerFollowsTheDropPositionWhileDragging)
{
    Mouse(QEvent::MouseButtonPress, 30, Qt::LeftButton);
    Mouse(QEvent::MouseMove, 130, Qt::LeftButton);
    ASSERT_TRUE(header.IsDragging());
    EXPECT_EQ(header.DropPosition(), 2);
    EXPECT_EQ(header.MarkerRect().center().x(), 120) << "at the left edge of the caption";
    Mouse(QEvent::MouseMove, 250, Qt::LeftButton);
    EXPECT_EQ(header.DropPosition(), 4);
    EXPECT_EQ(header.MarkerRect().center().x(), 240);
    Mouse(QEvent::MouseButtonRelease, 250, Qt::NoButton);
}

TEST_F(HeaderFixture, TheTriangleMovesAndPointsUpForAscending)
{
    EXPECT_EQ(header.SetSortImage(1, true), -1);
    EXPECT_EQ(header.SetSortImage(3, false), 1) << "returns the column that had it";
    EXPECT_EQ(header.GetSortColumn(), 3);

    const QRect item(0, 0, 60, 24);
    const int o = 8;
    auto apexY = [](const std::vector<CSortHeaderCtrl::Stroke>& s) { return s.front().from.y(); };
    const auto up = CSortHeaderCtrl::SortTriangle(item, o, true);
    const auto down = CSortHeaderCtrl::SortTriangle(item, o, false);
    // Ascending: the first stroke runs from the apex at the top down to the base.
    EXPECT_LT(apexY(up), up.front().to.y());
    // Descending: it runs from the top edge down to the apex at the bottom.
    EXPECT_LT(apexY(down), down.front().to.y());
    EXPECT_EQ(up.front().from, QPoint(60 - 16, 7));
    EXPECT_EQ(down[1].to.y(), down[2].from.y()) << "a flat top edge";
    for (const auto& s : up) {
        EXPECT_GE(s.from.x(), 60 - 3 * o) << "inside the room kept right of the caption";
        EXPECT_LE(s.from.x(), 60);
    }

    // Drawn in the sort column only.
    header.SetSortImage(1, true);
    const QImage shot = header.grab().toImage();
    const QColor light = header.palette().color(QPalette::Light);
    auto hasLight = [&](int left) {
        for (int x = left + 60 - 3 * o; x < left + 60; ++x)
            for (int y = 0; y < shot.height(); ++y)
                if (shot.pixelColor(x * shot.devicePixelRatio(), y * shot.devicePixelRatio()) ==
                    light)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasLight(60));
}

}  // namespace
