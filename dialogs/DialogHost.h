// What the dialogs of this folder need from the window that opens them: a parent, the frame's
// rule for modal dialogs (so the schedulers know a prompt is open) and its warning message
// box. The shell fills it from the main window; tests fill it with recorders.
#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace tickora {

struct CDialogHost {
    QWidget* pParent = nullptr;
    // Runs a dialog modally and returns its result (CMainFrame::RunModal); empty: exec().
    std::function<int(const std::function<int()>&)> runModal;
    // A warning with an exclamation icon; empty: a message box over the dialog.
    std::function<void(const QString& text)> warn;

    int Run(QDialog& dialog) const;
    // Shows text over the given dialog as plain text, never as markup.
    void Warn(QWidget* over, const QString& text) const;
};

}  // namespace tickora
