#include "model/FileName.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tickora {

namespace {

// Per character: 1 for one that never stays in a name (controls, DEL, '*' and both
// separators), 2 for a dot, whose second in a row does not stay either.
constexpr unsigned kUnsafeChar = 1;
constexpr unsigned kDot = 2;
constexpr std::array<std::uint8_t, 256> kCharClass = [] {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 0x20; ++c)
        t[static_cast<std::size_t>(c)] = kUnsafeChar;
    t[0x7F] = t['*'] = t['/'] = t['\\'] = kUnsafeChar;
    t['.'] = kDot;
    return t;
}();

// One pass that only reads: a document read from a file checks two names per symbol, nearly
// all of them safe already.
bool NeedsChange(std::string_view name)
{
    if (name.size() == 1 && name[0] == '.')
        return true;
    unsigned previous = 0;
    for (const char c : name) {
        const unsigned cls = kCharClass[static_cast<unsigned char>(c)];
        if ((cls & kUnsafeChar) || (cls & previous & kDot))
            return true;
        previous = cls;
    }
    return false;
}

}  // namespace

void MakeSafeFileNameInPlace(std::string& name)
{
    if (!NeedsChange(name))
        return;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if ((kCharClass[c] & kUnsafeChar) || (c == '.' && i > 0 && name[i - 1] == '.'))
            name[i] = '_';
    }
    if (name == ".")
        name = "_";
}

std::string MakeSafeFileName(std::string_view name)
{
    std::string out(name);
    MakeSafeFileNameInPlace(out);
    return out;
}

bool IsSafeFileName(std::string_view name)
{
    return !name.empty() && MakeSafeFileName(name) == name;
}

std::string MakeFilePath(std::string_view directory, std::string_view name)
{
    if (name.empty())
        return {};
    std::string path(directory);
    path += MakeSafeFileName(name);
    return path;
}

}  // namespace tickora
