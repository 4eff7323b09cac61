// The one conversion between the core's byte strings (Windows-1252, as files and servers store
// them) and QString. Every Qt layer converts here and nowhere else.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tickora {

QString FromAnsi(std::string_view bytes);
std::string ToAnsi(const QString& text);

}  // namespace tickora
