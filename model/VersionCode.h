// Eight-digit version codes MMmpSSBB (major, minor, patch, stage, build), as the program, its
// Server Parameters file and the version server use them: the text shown to users, the parts,
// and the number by which codes are compared.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tickora {

// "02218000" -> "2.2.1", "02304012" -> "2.3a12". The stage shows as 'd' (20), 'a' (40) or
// 'b' (60) followed by the build; any other stage is a release and shows neither.
std::string FormatVersionCode(std::string_view strCode);

// The number in characters 1-2, 3, 4, 5-6 and 7-8 of the code text, read as atoi reads it;
// characters the text does not have count as empty (0).
int VersionMajor(std::string_view strCode);
int VersionMinor(std::string_view strCode);
int VersionPatch(std::string_view strCode);
int VersionStage(std::string_view strCode);
int VersionBuild(std::string_view strCode);

// The code as a number for comparison (the leading number of the text; 0 when there is none):
// a larger number is a newer version.
std::int64_t VersionCodeValue(std::string_view strCode);

// A numeric code as the eight-digit text FormatVersionCode expects ("2218000" -> "02218000").
std::string VersionCodeText(std::int64_t nCode);

}  // namespace tickora
