/*
 * Builds icons from the embedded PNG files, registering the resources on first use and deriving a
 * greyed picture for the disabled state of each size found.
 */
#include "res/Resources.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitTickoraResources()
{
    Q_INIT_RESOURCE(tickora);
}

namespace tickora::res {

void InitResources()
{
    // A static local is initialised once, so repeated calls register nothing again.
    static const bool done = (InitTickoraResources(), true);
    (void)done;
}

QPixmap DisabledPixmap(const QPixmap& normal)
{
    // Grey, lightened and faded: plainly off next to the coloured buttons on any background.
    QImage image = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Black becomes 128 and white 128 + 127 = 255; an opaque alpha of 255 drops to 102.
            const int grey = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 5);
        }
    }
    return QPixmap::fromImage(image);
}

QIcon LoadIcon(const QString& name)
{
    InitResources();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size);
        // Sizes without a file are skipped; a name with none yields an empty icon.
        if (!QFile::exists(path))
            continue;
        const QPixmap normal(path);
        icon.addPixmap(normal, QIcon::Normal);
        icon.addPixmap(DisabledPixmap(normal), QIcon::Disabled);
    }
    return icon;
}

}  // namespace tickora::res
