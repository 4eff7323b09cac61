#include "model/FileName.h"

#include <array>
#include <cstddef>

namespace tickora {

namespace {

// The characters that never stay in a name: controls, DEL, '*' and both separators.
constexpr std::array<bool, 256> kUnsafe = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 0x20; ++c)
        t[static_cast<std::size_t>(c)] = true;
    t[0x7F] = t['*'] = t['/'] = t['\\'] = true;
    return t;
}();

}  // namespace

void MakeSafeFileNameInPlace(std::string& name)
{
    // A table look-up per character: a document read from a file checks two names per
    // symbol, nearly all of them safe already.
    char* const p = name.data();
    const std::size_t n = name.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (kUnsafe[static_cast<unsigned char>(p[i])])
            p[i] = '_';
        else if (p[i] == '.' && i > 0 && p[i - 1] == '.')
            p[i] = '_';
    }
    if (n == 1 && p[0] == '.')
        p[0] = '_';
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
