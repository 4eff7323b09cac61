/*
 * Builds the folder lists from which shipped files are read, and the one folder the program writes
 * to. The read-only list starts at the executable's own folder, so the application object must
 * exist before these functions are called. ServerParamsDirectories puts the writable folder in
 * front, so a downloaded copy is found before a shipped one.
 */
#include "shell/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tickora {

QString ProgramDirectory()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

QStringList ReadOnlyDirectories()
{
    QStringList dirs;
    auto add = [&dirs](const QString& d) {
        const QString clean = QDir::cleanPath(d);
        // cleanPath has already resolved "..": with the program in /opt/t/bin, "/../share/tickora"
        // becomes /opt/t/share/tickora, and an install directory of the same path is not searched
        // twice.
        if (!clean.isEmpty() && !dirs.contains(clean))
            dirs.append(clean);
    };
    const QString program = ProgramDirectory();
    add(program);
    add(program + QStringLiteral("/../share/tickora"));
#ifdef TICKORA_INSTALL_SHARE_DIR
    add(QStringLiteral(TICKORA_INSTALL_SHARE_DIR));
#endif
    return dirs;
}

QString FindReadOnlyFile(const QString& name)
{
    for (const QString& d : ReadOnlyDirectories()) {
        const QFileInfo fi(QDir(d), name);
        // A folder that happens to have the name is passed over.
        if (fi.isFile())
            return fi.absoluteFilePath();
    }
    return {};
}

QString DataDirectory()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return dir;
}

QStringList ServerParamsDirectories()
{
    QStringList dirs{DataDirectory()};
    dirs.append(ReadOnlyDirectories());
    return dirs;
}

}  // namespace tickora
