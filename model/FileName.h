// The one sanitiser for file names that come from symbols or documents: whatever the text,
// the result is a plain name inside its directory.
#pragma once

#include <string>
#include <string_view>

namespace tickora {

// Replaces '*', '/', '\\', NUL and control characters by '_', and the second of two adjacent
// dots by '_', so the name has no separator and no "..".
std::string MakeSafeFileName(std::string_view name);
void MakeSafeFileNameInPlace(std::string& name);  // the same, on the name itself
// True when MakeSafeFileName would leave the name as it is and it is not empty.
bool IsSafeFileName(std::string_view name);
// directory (ending in a separator) + the sanitised name; empty when the name is empty.
std::string MakeFilePath(std::string_view directory, std::string_view name);

}  // namespace tickora
