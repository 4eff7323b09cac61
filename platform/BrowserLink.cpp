/*
 * Tries up to three ways of showing a web page, each used when the one before it fails. OpenUrl
 * asks a running browser over the bus for a window, and an answer of 0 leads to LaunchBrowser,
 * which tries the desktop's opener and then the registered program. Results travel through
 * callbacks, as the bus call and the query process may answer later. A failure in LaunchBrowser
 * comes back as done(false), which OpenUrl turns into the error text.
 */
#include "platform/BrowserLink.h"

#include "model/WebAddress.h"
#include "platform/Codec.h"
#include "platform/DdeLink.h"
#include "platform/DesktopExec.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace tickora {

namespace {

constexpr char kUnableToStartBrowser[] = "Unable to start browser";
constexpr std::uint32_t kAnyWindow = 0xFFFFFFFF;
constexpr qint64 kMaxDesktopFileBytes = 64 * 1024;

}  // namespace

CBrowserLink::CBrowserLink(CDDEObject* dde, QObject* parent) : QObject(parent), m_dde(dde)
{
    openWithDesktop = [](const QString& address) {
        return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
    };
}

void CBrowserLink::Fail()
{
    if (onError)
        onError(kUnableToStartBrowser);
}

void CBrowserLink::OpenUrl(const std::string& address)
{
    if (onNetworkActivity)
        onNetworkActivity();
    if (!IsWebAddress(address)) {
        Fail();
        return;
    }
    // The address is copied into the closure because it may run after OpenUrl has returned.
    auto launch = [this, address] {
        LaunchBrowser(address, [this](bool ok) {
            if (!ok)
                Fail();
        });
    };
    if (!m_dde) {
        launch();
        return;
    }
    // With no peer on the bus the callback gets 0 before Activate returns; an error reply also
    // gives 0, later.
    m_dde->Activate(kAnyWindow, 0, [this, address, launch](std::uint32_t window) {
        if (window == 0) {
            launch();
            return;
        }
        m_dde->OpenURL(address, {}, kAnyWindow, 0, {}, {}, m_dde->GetServiceName().toStdString(),
                       [](std::uint32_t) {});
    });
}

void CBrowserLink::LaunchBrowser(const std::string& address, std::function<void(bool)> done)
{
    // Checked again because this method is public and can be called without OpenUrl.
    if (!IsWebAddress(address)) {
        done(false);
        return;
    }
    // An empty hook counts as a failed step and moves on to the registered program.
    if (openWithDesktop && openWithDesktop(FromAnsi(address))) {
        done(true);
        return;
    }
    LaunchRegistered(address, std::move(done));
}

void CBrowserLink::LaunchRegistered(const std::string& address, std::function<void(bool)> done)
{
    const QString query = QStandardPaths::findExecutable(m_strMimeQueryProgram);
    if (query.isEmpty()) {
        done(false);
        return;
    }
    auto* process = new QProcess(this);
    process->setProgram(query);
    process->setArguments(
        {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
    connect(process, &QProcess::errorOccurred, this, [process, done](QProcess::ProcessError e) {
        // A process that never started sends no finished signal, so this case must answer here.
        // Other errors, such as a crash, are followed by finished, and answering both would call
        // done twice.
        if (e != QProcess::FailedToStart)
            return;
        process->deleteLater();
        done(false);
    });
    connect(process, &QProcess::finished, this,
            [this, process, address, done](int code, QProcess::ExitStatus) {
                // Deleted later because this code runs inside the process object's own signal.
                process->deleteLater();
                const QString desktopId =
                    QString::fromUtf8(process->readAllStandardOutput()).trimmed();
                // A desktop file name only: a path or anything odd would point elsewhere.
                if (code != 0 || desktopId.isEmpty() || desktopId.contains(QLatin1Char('/')) ||
                    !desktopId.endsWith(QLatin1String(".desktop"))) {
                    done(false);
                    return;
                }
                QFile file(QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId));
                // locate gives an empty path when no such desktop file is installed.
                if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) {
                    done(false);
                    return;
                }
                const QByteArray text = file.read(kMaxDesktopFileBytes);
                const auto command =
                    BrowserCommandFor(DesktopEntryExec(std::string_view(
                                          text.constData(), static_cast<std::size_t>(text.size()))),
                                      address);
                if (!command) {
                    done(false);
                    return;
                }
                // Element 0 of the command is the program, so the arguments start at 1.
                QStringList args;
                for (std::size_t i = 1; i < command->size(); ++i)
                    args << QString::fromUtf8((*command)[i]);
                const QString program = QString::fromUtf8(command->front());
                // Detached, so the browser keeps running after this program closes.
                const bool started = QProcess::startDetached(program, args);
                if (started)
                    emit launched(program);
                done(started);
            });
    process->start();
}

}  // namespace tickora
