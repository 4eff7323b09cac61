// The desktop forms of the frame's prompts and pickers, for frames that keep them.
#include "prefs/PrefsFrame.h"

#include <QFileDialog>
#include <QMessageBox>

namespace tickora {

namespace {
const QString kCaption = QStringLiteral("Tickora");
}

void IPrefsFrame::ShowMessage(QWidget* parent, const QString& text, MessageIcon icon)
{
    // NoIcon stands for MessageIcon::None and for a value that matches no case.
    QMessageBox::Icon i = QMessageBox::NoIcon;
    switch (icon) {
    case MessageIcon::None:
        break;
    case MessageIcon::Information:
        i = QMessageBox::Information;
        break;
    case MessageIcon::Warning:
        i = QMessageBox::Warning;
        break;
    case MessageIcon::Error:
        i = QMessageBox::Critical;
        break;
    }
    QMessageBox box(i, kCaption, text, QMessageBox::Ok, parent);
    // Without this Qt guesses the format, and a text with tags in it could be shown as rich text.
    box.setTextFormat(Qt::PlainText);
    // The box runs through the virtual RunModal, so a frame that overrides it learns of this
    // dialog too.
    RunModal([&] { return box.exec(); });
}

bool IPrefsFrame::AskYesNo(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, kCaption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setTextFormat(Qt::PlainText);
    // Whatever is not Yes, such as closing the box, counts as a no.
    return RunModal([&] { return box.exec(); }) == QMessageBox::Yes;
}

QString IPrefsFrame::ChooseDirectory(QWidget* parent, const QString& start)
{
    // RunModal hands back only an int, so the path leaves the lambda through this captured
    // variable and the 0 is just a filler. On cancel Qt returns an empty string, which is passed
    // on.
    QString dir;
    RunModal([&] {
        dir = QFileDialog::getExistingDirectory(parent, QStringLiteral("Choose Directory"), start);
        return 0;
    });
    return dir;
}

QString IPrefsFrame::ChooseSoundFile(QWidget* parent, const QString& start)
{
    QString file;
    RunModal([&] {
        file = QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), start,
                                            QStringLiteral("Wave Files (*.wav *.WAV)"));
        return 0;
    });
    return file;
}

}  // namespace tickora
