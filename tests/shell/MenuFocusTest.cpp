// Opening a menu of the main window ends an open cell edit first (committed, as a focus loss
// ends it), and the list takes the keyboard focus, so no menu command acts on a row that is
// still being edited.
#include "tests/shell/FrameCommandsFixture.h"

#include "controls/InPlaceEdit.h"
#include "res/CommandIds.h"
#include "tests/support/TestWait.h"
#include "views/BaseReportView.h"

#include <QMenu>

using namespace tickora;

TEST_F(FrameCommandsTest, OpeningAMenuEndsTheCellEditFirst)
{
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "active window" : "no active window");
        Make();
        Doc().AddSymbol("IBM");
        frame->InitialUpdate();
        CBaseReportView* list = frame->ReportView();
        if (active) {
            frame->resize(800, 500);
            frame->show();
            frame->activateWindow();
            ASSERT_TRUE(WaitUntil([&] { return frame->isActiveWindow(); }));
        }
        struct Ended {
            QString text;
            bool cancelled = true;
            int count = 0;
        } ended;
        QObject::connect(list, &CListViewEx::subLabelEditEnded,
                         [&](int, int, void*, const QString& text, bool cancelled) {
                             ended = {text, cancelled, ended.count + 1};
                         });
        CInPlaceEdit* editor = list->EditSubLabel(0, 0);
        ASSERT_NE(editor, nullptr);
        editor->setText("IBMX");
        if (active) {
            ASSERT_TRUE(WaitUntil([&] { return editor->hasFocus(); }));
        }

        for (unsigned first : {ID_FILE_NEW, ID_CATEGORY_NEW}) {
            QMenu* menu = frame->Router()->PopupStartingWith(first);
            ASSERT_NE(menu, nullptr);
            emit menu->aboutToShow();
        }
        EXPECT_EQ(ended.count, 1) << "ended once";
        EXPECT_EQ(ended.text, "IBMX");
        EXPECT_FALSE(ended.cancelled) << "committed";
        EXPECT_EQ(list->ActiveEditor(), nullptr);
        if (active) {
            EXPECT_TRUE(list->hasFocus()) << "the list has the focus";
        }
        frame.reset();
    }
}
