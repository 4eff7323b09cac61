// The Network page and the Available Quote Servers dialog: the dialog changes the live list at
// once, Cancel of the sheet puts the same records back, OK keeps and saves the new order; the
// preferred services follow the list; the limits are range-checked.
#include "prefs/NetworkConfigPage.h"

#include "controls/CheckDragListBox.h"
#include "prefs/NumberSpin.h"
#include "prefs/ServerListDlg.h"
#include "tests/prefs/PrefsTestFrame.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace prefstest;

namespace {

// Zero-based position of the Network page, the fifth in the sheet.
constexpr int kNetworkPage = 4;

// Snapshot of the order as service ids by row, so two states of the list can be compared after
// rows have moved.
std::vector<int> Ids(const CQuoteServerList& list)
{
    std::vector<int> ids;
    for (int i = 0; i < list.GetCount(); ++i)
        ids.push_back(list.GetServer(i)->m_nId);
    return ids;
}

// Drags row from onto row to as a user would, with the mouse.
void Drag(CCheckDragListBox* list, int from, int to)
{
    // Mouse events go to the viewport because visualItemRect gives its coordinates, and both
    // points are taken before the press, while no row has moved. The move is made in two steps so
    // that the list sees motion before the target: from row 2 to row 0 with equal heights, the
    // first stop is the middle of row 1.
    QWidget* vp = list->viewport();
    const QPoint a = list->visualItemRect(list->item(from)).center();
    const QPoint b = list->visualItemRect(list->item(to)).center();
    QTest::mousePress(vp, Qt::LeftButton, {}, a);
    QTest::mouseMove(vp, (a + b) / 2);
    QTest::mouseMove(vp, b);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, b);
}

TEST(NetworkConfigPage, ServerListChangesAreUndoneByCancelAndKeptByOk)
{
    enum class End {
        Cancel,
        Ok
    };
    // The dialog and the sheet end separately: dialogOk says how the dialog is closed, end how the
    // sheet is closed afterwards.
    struct Case {
        const char* why;
        std::function<void(CServerListDlg&)> edit;
        bool dialogOk;
        End end;
    };
    const Case cases[] = {
        {"a service unchecked, then Cancel",
         [](CServerListDlg& d) { d.m_list->SetCheck(8, Qt::Unchecked); }, true, End::Cancel},
        {"the third dragged to the top, then Cancel",
         [](CServerListDlg& d) { Drag(d.m_list, 2, 0); }, true, End::Cancel},
        {"the third dragged to the top, then OK", [](CServerListDlg& d) { Drag(d.m_list, 2, 0); },
         true, End::Ok},
        {"a service unchecked, then OK",
         [](CServerListDlg& d) { d.m_list->SetCheck(8, Qt::Unchecked); }, true, End::Ok},
        {"the dialog cancelled", [](CServerListDlg& d) { d.m_list->SetCheck(0, Qt::Unchecked); },
         false, End::Ok},
    };
    for (const Case& c : cases) {
        TestFrame frame;
        const std::vector<int> before = Ids(frame.list);
        // The addresses are kept as well as the ids, so the test can tell a restored order of the
        // same records from a list rebuilt out of copies.
        std::vector<const CQuoteServer*> records;
        for (int i = 0; i < frame.list.GetCount(); ++i)
            records.push_back(frame.list.GetServer(i));
        OpenSheet s(frame, kNetworkPage);
        CNetworkConfigPage& p = *s.sheet.m_network;
        // Takes the place of running the dialog modally: it makes the edit, closes the dialog and
        // returns its result. It must be in place before the button is clicked.
        p.runServerList = [&](CServerListDlg& dlg) {
            c.edit(dlg);
            if (c.dialogOk)
                dlg.m_buttons->button(QDialogButtonBox::Ok)->click();
            else
                dlg.reject();
            return dlg.result();
        };
        p.m_modifyList->click();
        const std::vector<int> during = Ids(frame.list);
        if (c.dialogOk) {
            // Fails only if the order is unchanged and row 8 is still enabled, that is, if no edit
            // has arrived. Unchecking leaves the order alone but clears the flag; dragging leaves
            // the flag alone but changes the order.
            EXPECT_NE(during == before && frame.list.GetServer(8)->m_bEnabled, true)
                << c.why << ": the dialog acts on the live list at once";
        }
        if (c.end == End::Cancel) {
            s.Cancel();
            EXPECT_EQ(Ids(frame.list), before) << c.why;
            for (int i = 0; i < frame.list.GetCount(); ++i) {
                EXPECT_TRUE(frame.list.GetServer(i)->m_bEnabled) << c.why << i;
                EXPECT_EQ(frame.list.GetServer(i), records[static_cast<size_t>(i)]) << c.why;
            }
            // The dialog's OK and the sheet's Cancel together make one notification.
            EXPECT_EQ(frame.serverListChanges, 1) << c.why << ": the tool bar's combo follows";
            EXPECT_EQ(frame.settings, CSettings{}) << c.why;
            continue;
        }
        s.Ok();
        frame.SaveSettings();
        // OK must keep the order the dialog left. For the cancelled dialog that is the order
        // before it, since nothing was taken over.
        EXPECT_EQ(Ids(frame.list), during) << c.why;
        // The saved order is read back the same way at the next start.
        CQuoteServerList reloaded;
        // The built-in services have to be in the list first, because loading only arranges and
        // switches services that are there.
        reloaded.AddBuiltinServers();
        ServerSettings rs(reloaded);
        LoadServerOrder(rs, frame.store);
        EXPECT_EQ(Ids(reloaded), during) << c.why;
        for (int i = 0; i < reloaded.GetCount(); ++i)
            EXPECT_EQ(reloaded.GetServer(i)->m_bEnabled, frame.list.GetServer(i)->m_bEnabled);
    }
}

TEST(NetworkConfigPage, APreferredServiceThatWasSwitchedOffGivesWayToTheFirst)
{
    TestFrame frame;
    OpenSheet s(frame, kNetworkPage);
    CNetworkConfigPage& p = *s.sheet.m_network;
    EXPECT_EQ(p.m_quoteCombo->currentData().toInt(), 8);
    // SetCheck takes a row while the settings hold an id, so id 8 is looked up instead of being
    // used as a row.
    const int row = frame.list.FindServerById(8);
    p.runServerList = [&](CServerListDlg& dlg) {
        dlg.m_list->SetCheck(row, Qt::Unchecked);
        dlg.accept();
        return dlg.result();
    };
    p.m_modifyList->click();
    // The combo offers enabled services only. With its choice gone it falls back to the first
    // entry, and the page counts as modified although the user never touched the combo.
    EXPECT_EQ(p.m_quoteCombo->findData(8), -1);
    EXPECT_EQ(p.m_quoteCombo->currentIndex(), 0);
    EXPECT_TRUE(p.IsModified());
    s.Ok();
    // Row 0 was left checked, so the combo's first entry is also the first service of the list.
    EXPECT_EQ(frame.settings.m_nQuoteServer, frame.list.GetServer(0)->m_nId);
    EXPECT_EQ(frame.networkChanges, 1);
}

// The dialog works on a list alone, without sheet or frame. With nothing checked its OK button is
// disabled, and a single check enables it again.
TEST(NetworkConfigPage, OkOfTheListNeedsOneCheckedService)
{
    CQuoteServerList list;
    list.AddBuiltinServers();
    CServerListDlg dlg(list);
    QPushButton* ok = dlg.m_buttons->button(QDialogButtonBox::Ok);
    for (int i = 0; i < dlg.m_list->count(); ++i)
        dlg.m_list->SetCheck(i, Qt::Unchecked);
    EXPECT_FALSE(ok->isEnabled());
    dlg.m_list->SetCheck(5, Qt::Checked);
    EXPECT_TRUE(ok->isEnabled());
}

TEST(NetworkConfigPage, NewsNoneStaysNoneAndLimitsAreRangeChecked)
{
    TestFrame frame;
    // With -1 no news service is chosen. The combo must show no selection instead of its first
    // entry, or OK would silently choose one.
    frame.settings.m_nNewsServer = -1;
    OpenSheet s(frame, kNetworkPage);
    CNetworkConfigPage& p = *s.sheet.m_network;
    EXPECT_EQ(p.m_newsCombo->currentIndex(), -1);
    // The upper bound 9 has one digit, so the field takes no second one. The lower bound can't be
    // kept that way: "0" can be typed and is refused at OK.
    EXPECT_EQ(p.m_connections->Edit()->maxLength(), 1);
    p.m_connections->Edit()->selectAll();
    QTest::keyClicks(p.m_connections->Edit(), "0");
    s.Ok();
    EXPECT_TRUE(s.Open());
    EXPECT_EQ(frame.messages, std::vector<std::string>{"Please enter an integer between 1 and 9."});
    p.m_connections->Edit()->selectAll();
    QTest::keyClicks(p.m_connections->Edit(), "4");
    p.m_dropAfter->Edit()->selectAll();
    QTest::keyClicks(p.m_dropAfter->Edit(), "121");
    s.Ok();
    // Messages add up over the refused attempts, so only the last one belongs to 121, which is one
    // above the bound.
    EXPECT_EQ(frame.messages.back(), "Please enter an integer between 0 and 120.");
    p.m_dropAfter->Edit()->selectAll();
    QTest::keyClicks(p.m_dropAfter->Edit(), "0");
    s.Ok();
    EXPECT_FALSE(s.Open());
    EXPECT_EQ(frame.settings.m_nMaxConnections, 4);
    EXPECT_EQ(frame.settings.m_nInactivityTimeout, 0);
    EXPECT_EQ(frame.settings.m_nNewsServer, -1);
    // The two refused OKs notified nobody; the one that went through did so once.
    EXPECT_EQ(frame.networkChanges, 1);
}

}  // namespace
