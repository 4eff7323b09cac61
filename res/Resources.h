// The program's compiled-in resources (button images, tray and program icons).
#pragma once

class QIcon;
class QString;

namespace tickora::res {

// Registers the resources of this static library; call once before the first icon is loaded.
void InitResources();

// An icon by name from both of its rendered sizes (":/icons/<name>-16.png" and "-32.png").
QIcon LoadIcon(const QString& name);

}  // namespace tickora::res
