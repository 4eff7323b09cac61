// Opening web pages in the user's browser: first a browser that answers the WWW_* calls on the
// session bus, else the desktop's default handler (QDesktopServices), else the program the
// desktop registers for text/html, started with the address as one argument. Only http and
// https addresses with a host are opened; nothing passes through a shell.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>

namespace tickora {

class CDDEObject;

class CBrowserLink : public QObject {
    Q_OBJECT
public:
    explicit CBrowserLink(CDDEObject* dde, QObject* parent = nullptr);

    // The open-URL routine. Any address that is not a web address, and every step failing,
    // ends in onError("Unable to start browser").
    void OpenUrl(const std::string& address);
    // The shell and registered-program steps; done(true) once a program was started.
    void LaunchBrowser(const std::string& address, std::function<void(bool)> done);

    // Called at the start of OpenUrl: opening a page counts as network activity.
    std::function<void()> onNetworkActivity;
    std::function<void(const std::string& message)> onError;
    // The shell step; the default is QDesktopServices::openUrl. Tests replace it.
    std::function<bool(const QString& address)> openWithDesktop;
    // The query for the registered text/html handler (a desktop file name on its output).
    QString m_strMimeQueryProgram = QStringLiteral("xdg-mime");

signals:
    void launched(const QString& program);  // the registered program was started

private:
    void LaunchRegistered(const std::string& address, std::function<void(bool)> done);
    void Fail();

    CDDEObject* m_dde;
};

}  // namespace tickora
