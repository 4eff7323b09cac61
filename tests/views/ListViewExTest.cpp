// The list-view base over a small standard model: text shortening, the cell hit test, the grid
// setting and the in-place cell editor.
#include "views/ListViewEx.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>

#include <gtest/gtest.h>

using namespace tickora;

namespace {

// sendEvent delivers the key synchronously, so whatever the key triggers has already happened when
// this returns. It also leaves ownership with the caller, which is why the event may live on the
// stack.
void PressKey(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// One emission of subLabelEditEnded. The text is held by value, because the signal hands it over
// as a reference.
struct Ended {
    int row;
    int subItem;
    void* data;
    QString text;
    bool cancelled;
};

struct ShortCase {
    const char* text;
    int extraWidth;  // column width = text width + offset + extraWidth
    bool cut;
    const char* why;
};

TEST(ListViewExShortString, FitsExactlyOrGetsDots)
{
    const QFontMetrics fm(QApplication::font());
    const ShortCase cases[] = {
        {"MSFT", 0, false, "text plus offset exactly as wide as the column is drawn whole"},
        {"MSFT", -1, true, "one pixel too wide is cut"},
        {"International Business Machines", -40, true, "a long name loses its tail"},
        {"", -100, false, "an empty text is never cut"},
    };
    for (const ShortCase& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        for (int offset : {4, 12}) {
            // For offset 4 and a text W pixels wide, extraWidth -1 gives W + 3, one pixel less
            // than the W + 4 needed. The empty text gets 4 - 100 = -96, so a negative width must
            // also return it unchanged.
            const int width = fm.horizontalAdvance(text) + offset + c.extraWidth;
            const QString out = CListViewEx::MakeShortString(fm, text, width, offset);
            if (!c.cut) {
                EXPECT_EQ(out, text) << c.why;
                continue;
            }

            EXPECT_TRUE(out.endsWith(QStringLiteral("..."))) << c.why;
            // Dropping the three dots leaves the kept part, which must be an unaltered prefix of
            // the input and at least one character long.
            const QString head = out.chopped(3);
            EXPECT_TRUE(text.startsWith(head)) << c.why;
            EXPECT_GE(head.size(), 1) << c.why;
            // The head is the longest that fits with the dots, unless only one character is left.
            if (head.size() > 1) {
                // The bound allows one pixel of overrun. A single remaining character is exempt,
                // since it is kept even where it does not fit.
                EXPECT_LE(fm.horizontalAdvance(out) + offset, width + 1) << c.why;
            }
        }
    }
}

TEST(ListViewExShortString, KeepsOneCharacterInANarrowColumn)
{
    const QFontMetrics fm(QApplication::font());
    // The offset of 12 alone exceeds the width of 1, so there is no room for any text, yet the
    // first character and the dots must come back.
    EXPECT_EQ(CListViewEx::MakeShortString(fm, QStringLiteral("ABCDEF"), 1, 12),
              QStringLiteral("A..."));
}

class ListViewExFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.setColumnCount(3);
        // Sub-item numbers for columns 0, 1 and 2. They differ from the column indexes on purpose,
        // so a test can tell when a column is reported in place of its sub-item.
        const int subItems[] = {1, 2, 12};
        for (int c = 0; c < 3; ++c) {
            model.setHeaderData(c, Qt::Horizontal, QStringLiteral("C%1").arg(c));
            model.setHeaderData(c, Qt::Horizontal, subItems[c], ListSubItemRole);
        }
        // Valid rows are 0 to 39, more than fit into the 200 pixel high view, which leaves the
        // vertical bar room to scroll.
        for (int r = 0; r < 40; ++r) {
            QList<QStandardItem*> row;
            for (int c = 0; c < 3; ++c) {
                auto* item = new QStandardItem(QStringLiteral("r%1c%2").arg(r).arg(c));
                // Each cell of a row carries the same value, 1000 plus the row, so the data
                // reported for row 2 is 1002.
                item->setData(quintptr(1000 + r), ListItemDataRole);
                if (c == 1)
                    item->setData(int(Qt::AlignRight), Qt::TextAlignmentRole);
                row << item;
            }
            model.appendRow(row);
        }
        view.setModel(&model);
        // The columns add up to 80 + 30 + 300 = 410 pixels in a view 300 wide. Column 2 therefore
        // starts at 110 and runs past the right edge, which the clipping and scrolling tests rely
        // on.
        view.header()->resizeSection(0, 80);
        view.header()->resizeSection(1, 30);
        view.header()->resizeSection(2, 300);
        view.resize(300, 200);
        view.show();
        // Lets the pending show and layout events run, so that the tests read settled cell
        // positions.
        QApplication::processEvents();
    }

    QPoint CellCenter(int row, int col) const
    {
        // The result is in viewport coordinates and moves with scrolling and column widths, so
        // take it again after changing either.
        return view.visualRect(model.index(row, col)).center();
    }

    // Declared before the view, so it is destroyed after it; the view does not own its model.
    QStandardItemModel model;
    CListViewEx view;
};

TEST_F(ListViewExFixture, HitTestNamesRowAndColumnInBothSelectionStyles)
{
    for (bool fullRow : {false, true}) {
        view.SetFullRowSel(fullRow);
        for (int col = 0; col < 3; ++col) {
            // -7 is no valid column, so a hit test that leaves the output untouched is caught.
            int hitCol = -7;
            EXPECT_EQ(view.HitTestEx(CellCenter(2, col), &hitCol), 2);
            EXPECT_EQ(hitCol, col) << "full row " << fullRow;
        }
        // Right of the last column: no cell, and the column is reset to 0.
        view.header()->resizeSection(2, 60);
        int hitCol = -7;
        // Column 2 is now 60 pixels wide, so 70 pixels from its left edge is past its end. The y
        // comes from row 2, so only the x misses. The width stays at 60 for the second pass.
        const QPoint right(view.columnViewportPosition(2) + 70, CellCenter(2, 0).y());
        EXPECT_EQ(view.HitTestEx(right, &hitCol), -1);
        EXPECT_EQ(hitCol, 0);
    }
}

TEST_F(ListViewExFixture, CellRectIsClippedToTheViewport)
{
    QRect cell;
    int col = -1;
    ASSERT_EQ(view.CellRectFromPoint(CellCenter(1, 2), &cell, &col), 1);
    EXPECT_EQ(col, 2);
    EXPECT_LE(cell.right(), view.viewport()->rect().right());
    // Only the right side is cut; the left edge stays at the column's own position.
    EXPECT_EQ(cell.left(), view.columnViewportPosition(2));
}

TEST_F(ListViewExFixture, SettingsChangeTheStylesAndReportChanges)
{
    EXPECT_TRUE(view.SetFullRowSel(true));
    EXPECT_FALSE(view.SetFullRowSel(true)) << "setting the same style again is no change";
    EXPECT_TRUE(view.GetFullRowSel());

    struct {
        int grid;
        bool on;
        bool solid;
    } cases[] = {{0, false, false}, {1, true, false}, {2, true, true}};
    for (const auto& c : cases) {
        view.ApplyGridSetting(c.grid);
        EXPECT_EQ(view.GetGridLines(), c.on) << c.grid;
        EXPECT_EQ(view.GetSolidGrid(), c.solid) << c.grid;
        view.grab();  // paints the grid without a crash, rows or not
    }
    // The last grid setting, 2, is still active here, so the solid grid is painted for a model
    // with no rows or columns.
    QStandardItemModel empty;
    view.setModel(&empty);
    view.grab();
}

TEST_F(ListViewExFixture, NarrowColumnStillGetsAFiftyPixelEditor)
{
    CInPlaceEdit* editor = view.EditSubLabel(3, 1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), QStringLiteral("1200"));
    EXPECT_EQ(editor->text(), QStringLiteral("r3c1"));
    // Column 1 starts at 80, so the editor starts at 84.
    EXPECT_EQ(editor->geometry().left(), view.columnViewportPosition(1) + 4);
    // The column is 30 pixels wide but is treated as 50, which gives an editor of 48.
    EXPECT_EQ(editor->geometry().width(), 50 - 3 + 1);
    // The alignment comes from the item's TextAlignmentRole, set in SetUp for column 1 only.
    EXPECT_TRUE(editor->alignment() & Qt::AlignRight);
}

TEST_F(ListViewExFixture, EditorScrollsOnlyWhenTheCellIsOutOfSight)
{
    QScrollBar* bar = view.horizontalScrollBar();
    // Columns 80, 30 and 300 wide: scrolled by 100, column 2 starts 10 pixels in.
    ASSERT_GE(bar->maximum(), 100);
    bar->setValue(100);
    ASSERT_NE(view.EditSubLabel(20, 2), nullptr);
    EXPECT_EQ(bar->value(), 100) << "a column whose left edge is in sight keeps the list still";
    EXPECT_EQ(view.ActiveEditor()->geometry().left(), 10 + 4);

    // Scrolled by 100, column 0 spans -100 to -20 and is wholly out of sight. The first editor is
    // still open when this one is requested, and ActiveEditor must then return the new one.
    ASSERT_NE(view.EditSubLabel(20, 0), nullptr);
    EXPECT_EQ(bar->value(), 0) << "a column left of the view scrolls into it";
    EXPECT_EQ(view.ActiveEditor()->geometry().left(), 4);
}

TEST_F(ListViewExFixture, TitleTipForCutTextsOnlyAfterTheyAreSwitchedOn)
{
    view.activateWindow();
    view.setFocus();
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // Sends a mouse move straight to the viewport and returns the tip's text, or an empty string
    // if no tip is shown. The text is copied before Dismiss, and TitleTip is read-only, hence the
    // cast.
    auto hover = [&](int row, int col) {
        const QPoint pt = CellCenter(row, col);
        QMouseEvent move(QEvent::MouseMove, pt, view.viewport()->mapToGlobal(pt), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        const QString shown = view.IsTitleTipShown() ? view.TitleTip().Text() : QString();
        // The next case starts without a tip, as after the mouse left the cell.
        const_cast<CTitleTip&>(view.TitleTip()).Dismiss();
        return shown;
    };
    // Column 0 exactly as wide as "r5c0" and the label offset: whole without row images.
    view.header()->resizeSection(0,
                                 view.fontMetrics().horizontalAdvance(QStringLiteral("r5c0")) + 4);
    view.header()->resizeSection(1, 20);
    EXPECT_EQ(hover(5, 1), QString()) << "title tips start off";
    view.SetTitleTips(true);
    EXPECT_EQ(hover(5, 1), QStringLiteral("r5c1")) << "a cut cell shows its whole text";
    EXPECT_EQ(hover(5, 0), QString()) << "a list without row images keeps no room for one";
    // Column 0 was sized to the text plus 4, with nothing to spare, so reserving 16 pixels for an
    // image is enough to cut the label.
    view.SetSmallImageWidth(16);
    EXPECT_EQ(hover(5, 0), QStringLiteral("r5c0")) << "the image's room cuts the label";
    EXPECT_EQ(hover(5, 2), QString()) << "a text that fits hides the tip";
}

TEST_F(ListViewExFixture, TitleTipTextSitsWhereTheCellDrawsIt)
{
    view.activateWindow();
    view.setFocus();
    QApplication::processEvents();
    view.SetTitleTips(true);
    view.header()->resizeSection(1, 20);
    const QPoint pt = CellCenter(5, 1);
    QMouseEvent move(QEvent::MouseMove, pt, view.viewport()->mapToGlobal(pt), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    ASSERT_TRUE(view.IsTitleTipShown());
    const QRect cell = view.visualRect(model.index(5, 1));
    const QPoint cellOnScreen = view.viewport()->mapToGlobal(cell.topLeft());
    const QRect tip = view.TitleTip().geometry();
    // The list draws a cell's text 6 pixels in; the tip's text is 2 pixels inside the tip.
    EXPECT_EQ(tip.left() + 2, cellOnScreen.x() + 6);
    EXPECT_EQ(tip.top(), cellOnScreen.y());
    EXPECT_EQ(tip.height(), cell.height());
    EXPECT_EQ(tip.width(), view.fontMetrics().horizontalAdvance(QStringLiteral("r5c1")) + 5 + 2);

    // A key hides it.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&view, &key);
    EXPECT_FALSE(view.IsTitleTipShown());
}

TEST_F(ListViewExFixture, EditorIsRefusedOutsideTheList)
{
    // Row 40 is the first one past the end, as rows run from 0 to 39; columns run from 0 to 2.
    EXPECT_EQ(view.EditSubLabel(40, 0), nullptr);
    EXPECT_EQ(view.EditSubLabel(-1, 0), nullptr);
    EXPECT_EQ(view.EditSubLabel(0, 3), nullptr) << "column past the header's count";
}

TEST_F(ListViewExFixture, EditorReportsCommitCancelAndEndsOnScroll)
{
    std::vector<Ended> spy;
    // The lambda writes to the local vector by reference, so each edit opened here has to end
    // before the test body returns.
    QObject::connect(&view, &CListViewEx::subLabelEditEnded,
                     [&](int row, int sub, void* data, const QString& text, bool cancelled) {
                         spy.push_back({row, sub, data, text, cancelled});
                     });

    CInPlaceEdit* editor = view.EditSubLabel(2, 1);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("12.5"));
    PressKey(editor, Qt::Key_Return);
    ASSERT_EQ(spy.size(), 1u);
    EXPECT_EQ(spy[0].row, 2);
    EXPECT_EQ(spy[0].subItem, 2) << "the sub-item of column 1, not the column";
    // The row's item data comes back as a pointer-sized value: 1000 + 2.
    EXPECT_EQ(spy[0].data, reinterpret_cast<void*>(quintptr(1002)));
    EXPECT_EQ(spy[0].text, QStringLiteral("12.5"));
    EXPECT_FALSE(spy[0].cancelled);
    EXPECT_EQ(view.ActiveEditor(), nullptr);

    editor = view.EditSubLabel(2, 2);
    ASSERT_NE(editor, nullptr);
    PressKey(editor, Qt::Key_Escape);
    ASSERT_EQ(spy.size(), 2u);
    EXPECT_TRUE(spy[1].cancelled) << "Escape cancels";

    editor = view.EditSubLabel(0, 0);
    ASSERT_NE(editor, nullptr);
    // The edit ends inside setValue, so the signal has been recorded by the next line. The bar has
    // to really move for this, as an unchanged value emits nothing.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() + 3);
    EXPECT_EQ(spy.size(), 3u) << "scrolling ends the edit";
    EXPECT_EQ(view.ActiveEditor(), nullptr);
}

}  // namespace
