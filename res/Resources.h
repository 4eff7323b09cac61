// The program's compiled-in resources (button images, tray and program icons).
#pragma once

class QIcon;
class QPixmap;
class QString;

namespace tickora::res {

// Registers the resources of this static library; call once before the first icon is loaded.
void InitResources();

// An icon by name from its rendered sizes (":/icons/<name>-16.png", "-32.png", ...), each with
// a disabled image of its own.
QIcon LoadIcon(const QString& name);
// The disabled image of a button: grey, lightened and faded.
QPixmap DisabledPixmap(const QPixmap& normal);

}  // namespace tickora::res
