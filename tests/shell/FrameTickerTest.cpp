// The main window and its ticker bar: the tick shows the bar when "displayticker" is set, View
// > Ticker Bar hides and shows it (the setting follows, so the tick keeps it that way), the
// bar gets the current view's symbols without cash, the document's forwarders reach it, and
// closing the window stores its placement.
#include "shell/MainFrame.h"

#include "res/CommandIds.h"
#include "shell/CommandRouter.h"
#include "shell/TrayNotifyIcon.h"
#include "ticker/TickerCommands.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tickora;

namespace {

class FrameTickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        ::setenv("XDG_DATA_HOME", (m_tmp.path() + "/data").toLocal8Bit().constData(), 1);
        CTrayNotifyIcon::SetAvailableForTesting(0);
    }
    void TearDown() override { CTrayNotifyIcon::SetAvailableForTesting(-1); }

    std::unique_ptr<CMainFrame> Make()
    {
        CMainFrameServices services;
        services.pStore = &store;
        services.clock = [] { return Time64{1717430400}; };
        services.serverParamsDirs = {(m_tmp.path() + "/none").toStdString()};
        auto frame = std::make_unique<CMainFrame>(services);
        frame->Create();
        frame->InitialUpdate();
        return frame;
    }

    QTemporaryDir m_tmp;
    CMemorySettingsStore store;
};

}  // namespace

TEST_F(FrameTickerTest, TickViewCommandAndForwardersDriveTheBar)
{
    store.WriteInt("displayticker", 1);
    auto f = Make();
    CTickerCommands* ticker = f->Ticker();
    ASSERT_TRUE(ticker);
    CQuotewellDoc& doc = f->Document();
    CStockInfo* ibm = doc.GetSymbol(doc.AddSymbol("IBM"));
    doc.AddSymbol("@CASH");
    CStockInfo* msft = doc.GetSymbol(doc.AddSymbol("MSFT"));

    f->OnTimer();
    ASSERT_TRUE(ticker->Bar()) << "the tick follows \"displayticker\"";
    const auto& items = ticker->Bar()->Strip().GetItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->pObject, ibm);
    EXPECT_EQ(items[1]->pObject, msft);
    EXPECT_TRUE(f->Router()->Query(ID_VIEW_TICKERBAR).checked);

    // The document's ticker port: a fresh quote marks the item new; a deleted symbol goes,
    // also when no list row showed it.
    doc.GetPorts().pTicker->UpdateTickerItem(msft, true);
    EXPECT_EQ(items[1]->newMark, 1);
    ASSERT_TRUE(doc.DeleteSymbol(ibm, false));
    EXPECT_EQ(ticker->Bar()->Strip().GetCount(), 1);

    // View > Ticker Bar hides it, and the next tick leaves it hidden.
    EXPECT_TRUE(f->Router()->Execute(ID_VIEW_TICKERBAR));
    EXPECT_FALSE(ticker->Bar());
    EXPECT_FALSE(f->Settings().m_bDisplayTicker);
    f->OnTimer();
    EXPECT_FALSE(ticker->Bar());
    EXPECT_FALSE(f->Router()->Query(ID_VIEW_TICKERBAR).checked);
    EXPECT_TRUE(store.ReadBinary("ticker_bar")) << "its placement stored when it went";

    // Shown again; closing the window keeps the setting for the next start.
    store.Remove("ticker_bar");
    EXPECT_TRUE(f->Router()->Execute(ID_VIEW_TICKERBAR));
    ASSERT_TRUE(ticker->Bar());
    doc.SetModifiedFlag(false);
    f->show();
    f->close();
    EXPECT_EQ(store.ReadInt("displayticker"), 1);
    const auto block = store.ReadBinary("ticker_bar");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->size(), 48u);
}
