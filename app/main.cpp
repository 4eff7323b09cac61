// Program entry: the application object's start-up, then the event loop.
#include "shell/QuotewellApp.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    QApplication::setApplicationName(QStringLiteral("Tickora"));
    QApplication app(argc, argv);  // takes Qt's own switches out of the arguments

    std::vector<std::string> args;
    const QStringList list = QApplication::arguments();
    for (qsizetype i = 1; i < list.size(); ++i)
        args.push_back(list[i].toLocal8Bit().toStdString());

    tickora::CQuotewellApp theApp;
    if (!theApp.InitInstance(args))
        return 1;
    return app.exec();
}
