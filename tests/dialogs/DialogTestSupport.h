// Helpers for driving modal dialogs from a test: the host runs the dialog and, once its event
// loop has started, hands the open dialog to a script that types and clicks like a user.
#pragma once

#include "dialogs/DialogHost.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace tickora::dialogtest {

struct ScriptedHost {
    CDialogHost host;
    std::vector<std::string> warnings;
    // Runs for each modal dialog the host opens, in order; an empty script rejects it.
    std::vector<std::function<void(QDialog&)>> scripts;

    ScriptedHost()
    {
        host.warn = [this](const QString& text) { warnings.push_back(text.toStdString()); };
        host.runModal = [this](const std::function<int()>& run) {
            std::function<void(QDialog&)> script;
            if (!scripts.empty()) {
                script = scripts.front();
                scripts.erase(scripts.begin());
            }
            QTimer::singleShot(0, [script] {
                auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!dlg)
                    return;
                if (script)
                    script(*dlg);
                else
                    dlg->reject();
                // A script that left the dialog open would hang the test: close it.
                if (dlg->isVisible())
                    dlg->reject();
            });
            return run();
        };
    }
};

}  // namespace tickora::dialogtest
