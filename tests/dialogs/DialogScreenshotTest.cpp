// A picture of the Export To File dialog for the documentation, made under a real X server:
//   TICKORA_SCREENSHOT=docs/export-dialog.png QT_QPA_PLATFORM=xcb xvfb-run -a
//   -s "-screen 0 640x480x24" build/tests/dialogs_tests --gtest_also_run_disabled_tests
//   --gtest_filter='ExportDialogPicture.*'
#include "dialogs/ExportDlg.h"

#include "model/Settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace tickora;

namespace {

TEST(ExportDialogPicture, DISABLED_Screenshot)
{
    const QByteArray out = qgetenv("TICKORA_SCREENSHOT");
    if (out.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "set TICKORA_SCREENSHOT and run under xvfb-run";
    CSettings settings;
    CQuotewellDoc doc;
    doc.SetSettings(&settings);
    CExportContext ctx;
    ctx.pDoc = &doc;
    ctx.pSettings = &settings;
    CExportDlg dlg(ctx);
    ctx.host.runModal = [&](const std::function<int()>&) {
        dlg.move(40, 40);
        dlg.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        QTest::qWait(300);
        const QRect area = dlg.frameGeometry().adjusted(-10, -10, 10, 10);
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(
            0, area.x(), area.y(), area.width(), area.height());
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(out)));
        return static_cast<int>(QDialog::Rejected);
    };
    dlg.DoModal();
}

}  // namespace
