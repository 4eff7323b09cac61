// The cell editor: how each way of leaving it is reported (Return, Escape, losing the focus,
// the list ending it), that it ends once, that it keeps the main window's shortcuts off its
// keys, and that it grows with the text up to the list's edge.
#include "controls/InPlaceEdit.h"

#include "tests/support/TestWait.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

using namespace tickora;

namespace {

// Drives a real cell editor inside a small shown window and records each endLabelEdit signal as
// one Ended, so that a test can check both what was reported and how often. EditorWindow builds
// the window, its Open creates the editor as a child of the list and connects the recorder, and
// Key sends a key press straight to a widget. The tests then end the editor, offer it shortcut
// keys or type into it. Open relies on the window being active already, because the editor has to
// get the real keyboard focus.
struct Ended {
    int item;
    int subItem;
    void* lParam;
    QString text;
    bool cancelled;
};

// A window with a "list" (the editor's parent) and another field that can take the focus.
struct EditorWindow {
    EditorWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        list = new QWidget;
        // A plain QWidget takes no focus by default; without this policy the list could not get it
        // back after Return or Escape.
        list->setFocusPolicy(Qt::StrongFocus);
        list->setFixedSize(300, 120);
        other = new QLineEdit;
        // addWidget makes both fields children of window, which deletes them, so the raw pointers
        // are not freed here.
        layout->addWidget(list);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        // A widget has the keyboard focus only while its window is active, so this wait has to
        // come before Open.
        WaitUntil([&] { return window.isActiveWindow(); }, 2000);
    }

    CInPlaceEdit* Open(const QString& text)
    {
        // The values 7, 12 and the address of marker all differ, so a swapped or lost argument
        // shows in the recorded signal.
        auto* edit = new CInPlaceEdit(7, 12, &marker, text, list);
        // The right edge starts at 40 + 60 - 1 = 99 in a list whose last pixel column is 299,
        // which leaves 200 pixels to grow.
        edit->setGeometry(40, 10, 60, 22);
        QObject::connect(edit, &CInPlaceEdit::endLabelEdit,
                         [this](int i, int s, void* p, const QString& t, bool c) {
                             ended.push_back({i, s, p, t, c});
                         });
        edit->show();
        edit->setFocus();
        QApplication::processEvents();
        return edit;
    }

    QWidget window;
    QWidget* list = nullptr;
    QLineEdit* other = nullptr;
    int marker = 0;
    std::vector<Ended> ended;
};

void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // sendEvent returns after the key has been handled, so the result can be checked on the next
    // line.
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
}

TEST(InPlaceEdit, EveryWayOutReportsOnceWithTheRightTextAndThenDeletesItself)
{
    struct Case {
        const char* how;
        bool cancelled;
        bool focusToList;  // where the focus ends up
    };
    const Case cases[] = {
        {"return", false, true},
        {"escape", true, true},
        {"focus to another field", false, false},
        {"ended by the list", false, false},
    };
    for (const Case& c : cases) {
        EditorWindow w;
        // The QPointer turns null when the editor is destroyed, so it can be tested even after the
        // editor has deleted itself.
        QPointer<CInPlaceEdit> edit = w.Open(QStringLiteral("IBM"));
        ASSERT_TRUE(edit->hasFocus()) << c.how;
        EXPECT_EQ(edit->selectedText(), QStringLiteral("IBM")) << "the text starts selected";
        // The text is changed before every way out, so a cancelled end must also report the
        // current MSFT and not the IBM it began with.
        edit->setText(QStringLiteral("MSFT"));
        const std::string how = c.how;
        if (how == "return")
            Key(edit, Qt::Key_Return);
        else if (how == "escape")
            Key(edit, Qt::Key_Escape);
        else if (how == "focus to another field")
            w.other->setFocus();
        else
            edit->EndEdit();
        ASSERT_EQ(w.ended.size(), 1u) << c.how;
        EXPECT_EQ(w.ended[0].item, 7);
        EXPECT_EQ(w.ended[0].subItem, 12);
        EXPECT_EQ(w.ended[0].lParam, &w.marker);
        EXPECT_EQ(w.ended[0].cancelled, c.cancelled) << c.how;
        EXPECT_EQ(w.ended[0].text, QStringLiteral("MSFT")) << c.how;
        if (c.focusToList) {
            EXPECT_TRUE(w.list->hasFocus()) << c.how << ": the list takes the focus back";
        }
        // The focus moving on after the end, or a second end, reports nothing more.
        if (edit) {
            edit->EndEdit(true);
            w.other->setFocus();
        }
        EXPECT_EQ(w.ended.size(), 1u) << c.how;
        // A deferred deletion waits for an event loop, and this test does not return to one, so
        // the pending deletions are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(edit.isNull()) << c.how;
    }
}

TEST(InPlaceEdit, ItsOwnKeysAreNoShortcutsOfTheWindow)
{
    EditorWindow w;
    CInPlaceEdit* edit = w.Open(QStringLiteral("x"));
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        bool editorKey;
    };
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, true}, {Qt::Key_Delete, Qt::NoModifier, true},
        {Qt::Key_Escape, Qt::NoModifier, true}, {Qt::Key_C, Qt::ControlModifier, true},
        {Qt::Key_P, Qt::ControlModifier, true}, {Qt::Key_F5, Qt::NoModifier, false},
        {Qt::Key_T, Qt::AltModifier, false}};
    for (const Case& c : cases) {
        // Qt sends ShortcutOverride to the focus widget before it looks for a shortcut; accepting
        // it makes the key an ordinary key press for that widget.
        QKeyEvent probe(QEvent::ShortcutOverride, c.key, c.mods);
        // A new event starts out accepted, so without this the keys the editor leaves alone would
        // look as if it had claimed them.
        probe.ignore();
        QApplication::sendEvent(edit, &probe);
        EXPECT_EQ(probe.isAccepted(), c.editorKey) << c.key;
    }
}

TEST(InPlaceEdit, GrowsWithTheTextButNeverPastTheListsEdge)
{
    EditorWindow w;
    CInPlaceEdit* edit = w.Open(QString());
    const int start = edit->width();
    // Typed a character at a time, as the user does.
    for (int i = 0; i < 3; ++i) {
        // The last argument is the text a line edit inserts; the key code alone would type
        // nothing.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, QStringLiteral("W"));
        QApplication::sendEvent(edit, &press);
    }
    EXPECT_EQ(edit->width(), start) << "a short text keeps the editor as it is";
    for (int i = 0; i < 60; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, QStringLiteral("W"));
        QApplication::sendEvent(edit, &press);
    }
    EXPECT_GT(edit->width(), start) << "typing past the edge widens the editor";
    // Both sides are in the list's coordinates because the editor is its child: the right edge
    // stops at 299, which makes it 260 wide.
    EXPECT_EQ(edit->geometry().right(), w.list->rect().right())
        << "but only up to the list's client edge";
    EXPECT_EQ(edit->x(), 40) << "it grows to the right";
}

}  // namespace
