// Pictures of the purchase, sale and split dialogs for the documentation, made under a real X
// server:
//   TICKORA_SCREENSHOT_DIR=docs xvfb-run -a -s "-screen 0 800x600x24"
//   build/tests/dialogs_tests --gtest_also_run_disabled_tests --gtest_filter='*Screenshot*'
#include "controls/DateEdit.h"
#include "dialogs/PurchaseDlg.h"
#include "dialogs/SaleDlg.h"
#include "dialogs/SplitDlg.h"

#include "PortfolioDialogFixture.h"

#include <QCheckBox>
#include <QGuiApplication>

using namespace tickora;

namespace {

class DialogPictures : public PortfolioDialogTest {
protected:
    void SetUp() override
    {
        PortfolioDialogTest::SetUp();
        m_dir = QString::fromLocal8Bit(qgetenv("TICKORA_SCREENSHOT_DIR"));
        if (m_dir.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "set TICKORA_SCREENSHOT_DIR and run under xvfb-run";
        symbol->m_strSymbol = "ACME";
        symbol->m_strCompany = "Acme Tools & Machinery";
        symbol->m_dLast = 42.5;
    }
    void Save(QWidget& dlg, const char* name)
    {
        Show(&dlg);
        QTest::qWait(200);
        EXPECT_TRUE(dlg.grab().save(m_dir + "/" + name));
    }
    QString m_dir;
};

TEST_F(DialogPictures, DISABLED_Screenshot)
{
    {
        CPurchaseDlg dlg(ctx, *symbol);
        Type(dlg.Form().m_pShares, "100");
        Type(dlg.Form().m_pCommission, "1%");
        Save(dlg, "purchase-dialog.png");
    }
    {
        AddLot(60, 38.25, 9.95);
        AddLot(40, 41, 9.95);
        CSaleDlg dlg(ctx, *symbol);
        Type(dlg.Form().m_pShares, "75");
        Type(dlg.Form().m_pPrice, "44.125");
        Type(dlg.Form().m_pCommission, "9.95");
        Save(dlg, "sale-dialog.png");
    }
    {
        CSplitDialog dlg(ctx);
        dlg.m_pNew->setText("3");
        dlg.m_pOld->setText("2");
        Save(dlg, "split-dialog.png");
    }
}

}  // namespace
