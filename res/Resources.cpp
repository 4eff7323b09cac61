#include "res/Resources.h"

#include <QFile>
#include <QIcon>
#include <QString>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitTickoraResources() { Q_INIT_RESOURCE(tickora); }

namespace tickora::res {

void InitResources()
{
    static const bool done = (InitTickoraResources(), true);
    (void)done;
}

QIcon LoadIcon(const QString& name)
{
    InitResources();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size);
        if (QFile::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    return icon;
}

}  // namespace tickora::res
