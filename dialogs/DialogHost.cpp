/*
 * Runs dialogs and shows warnings through the opener's callbacks where they are set, and through
 * plain Qt calls otherwise.
 */
#include "dialogs/DialogHost.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace tickora {

int CDialogHost::Run(QDialog& dialog) const
{
    // The closure holds the dialog by reference, so runModal has to call it before returning.
    if (runModal)
        return runModal([&dialog] { return dialog.exec(); });
    return dialog.exec();
}

void CDialogHost::Warn(QWidget* over, const QString& text) const
{
    if (warn) {
        warn(text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, over);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace tickora
