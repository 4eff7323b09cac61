// Program entry: the application object's start-up, then the event loop.
#include "shell/QuitSignals.h"
#include "shell/QuotewellApp.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    QApplication::setApplicationName(QStringLiteral("Tickora"));
    QApplication app(argc, argv);  // takes Qt's own switches out of the arguments
    // The window may be hidden in the tray; the program ends when the window really closes.
    QApplication::setQuitOnLastWindowClosed(false);

    std::vector<std::string> args;
    const QStringList list = QApplication::arguments();
    for (qsizetype i = 1; i < list.size(); ++i)
        args.push_back(list[i].toLocal8Bit().toStdString());

    tickora::CQuotewellApp theApp;
    // A quit asked for during start-up (a start-up message may be open) waits for its end.
    bool quitAsked = false;
    tickora::CQuitSignals quit([&] {
        if (theApp.MainFrame())
            theApp.MainFrame()->RequestClose();
        else
            quitAsked = true;
    });
    if (!theApp.InitInstance(args))
        return 1;
    QObject::connect(theApp.MainFrame(), &tickora::CMainFrame::closed, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    if (quitAsked)
        theApp.MainFrame()->RequestClose();
    return app.exec();
}
